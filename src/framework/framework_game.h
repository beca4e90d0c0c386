#pragma once
// The framework's game object: the window (through a GamePlatform), the
// graphics device it draws with, and the loop that calls Update and Draw.
//
// Creating a Game installs the platform's backend into the device; the
// device (by default the process's one) then draws into the window.
// Destroying the game gives the device back the recording backend before
// the window goes, so resources can outlive the window.
//
// The loop runs with a variable time step: each frame polls the window's
// events (a quit request, or a termination signal once the program
// installed their handlers (termination_signals.h), ends the loop, a resize resets the back buffer to
// the new size and raises ClientSizeChanged), calls Update, then, unless
// Exit was asked for, Draw and the device's Present. Run loops until Exit,
// then calls EndRun once. RunOneFrame runs one such frame on its own.
//
// GraphicsDeviceManager holds the wanted display (full screen, back-buffer
// size, vsync) and applies it to the window and the device on ApplyChanges.
//
// Threads: the main thread.

#include "framework/framework_game_platform.h"
#include "framework/framework_graphics_device.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fna {

// Durations in the framework's ticks of 100 ns.
struct GameTime {
    int64_t ElapsedGameTimeTicks = 0;
    int64_t TotalGameTimeTicks = 0;
};

class Game;

class GameWindow {
public:
    explicit GameWindow(GamePlatform& platform) : _platform(platform) {}
    std::string Title() const { return _platform.title(); }
    void set_Title(const std::string& title) { _platform.set_title(title); }
    Rectangle ClientBounds() const { return _platform.client_bounds(); }
    void set_AllowUserResizing(bool allow) { _platform.set_allow_resizing(allow); }
    // Handlers called, in the order added, after the window's size changed.
    std::vector<std::function<void()>> ClientSizeChanged;

private:
    GamePlatform& _platform;
};

class GraphicsDeviceManager {
public:
    explicit GraphicsDeviceManager(Game& game);

    bool IsFullScreen() const { return _isFullScreen; }
    void set_IsFullScreen(bool value) { _isFullScreen = value; }
    bool SynchronizeWithVerticalRetrace() const { return _vsync; }
    void set_SynchronizeWithVerticalRetrace(bool value) { _vsync = value; }
    int32_t PreferredBackBufferWidth() const { return _width; }
    void set_PreferredBackBufferWidth(int32_t value) { _width = value; }
    int32_t PreferredBackBufferHeight() const { return _height; }
    void set_PreferredBackBufferHeight(int32_t value) { _height = value; }
    // How many times ApplyChanges reached the window.
    int32_t applied_count() const { return _appliedCount; }

    fna::GraphicsDevice& GraphicsDevice() const;
    void ApplyChanges();

private:
    Game& _game;
    bool _isFullScreen = false;
    bool _vsync = true;
    int32_t _width = 800;
    int32_t _height = 480;
    int32_t _appliedCount = 0;
};

class Game {
public:
    explicit Game(std::unique_ptr<GamePlatform> platform, fna::GraphicsDevice& device = process_graphics_device());
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GamePlatform& platform() const { return *_platform; }
    fna::GraphicsDevice& GraphicsDevice() const { return _device; }
    GameWindow& Window() { return _window; }
    bool IsActive() const { return _platform->is_active(); }
    bool IsMouseVisible() const { return _mouseVisible; }
    void set_IsMouseVisible(bool visible);
    bool IsFixedTimeStep = false;

    void Run();
    void RunOneFrame();
    // Stops the loop: no further frame is drawn.
    void Exit() { _exiting = true; }
    bool is_exiting() const { return _exiting; }

protected:
    virtual void Update(const GameTime&) {}
    virtual void Draw(const GameTime&) {}
    virtual void EndRun() {}

private:
    std::unique_ptr<GamePlatform> _platform;
    fna::GraphicsDevice& _device;
    GameWindow _window;
    bool _exiting = false;
    bool _mouseVisible = false;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace fna

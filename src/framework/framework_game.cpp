/*
 * Runs the game loop and joins the window platform to the graphics device. Each frame polls
 * events, follows a size change, measures time, then updates, draws and presents. The exit flag is
 * tested between these steps, so an exit cuts the frame short.
 */
#include "framework/framework_game.h"

#include "framework/framework_recording_backend.h"
#include "framework/termination_signals.h"

namespace fna {

namespace {

int64_t ticks(std::chrono::steady_clock::duration duration)
{
    // One tick is 100 nanoseconds and the remainder is dropped: 16,666,667 ns gives 166,666 ticks.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count() / 100;
}

}  // namespace

GraphicsDeviceManager::GraphicsDeviceManager(Game& game) : _game(game) {}

fna::GraphicsDevice& GraphicsDeviceManager::GraphicsDevice() const
{
    return _game.GraphicsDevice();
}

void GraphicsDeviceManager::ApplyChanges()
{
    GamePlatform& platform = _game.platform();
    const bool fullScreen = platform.apply_display(_isFullScreen, _width, _height, _vsync);
    // The window's real size, whatever was asked: a refused full screen
    // leaves a window smaller than the desktop.
    const Rectangle bounds = platform.client_bounds();
    GraphicsDevice().reset_back_buffer(bounds.Width, bounds.Height, fullScreen);
    ++_appliedCount;
}

Game::Game(std::unique_ptr<GamePlatform> platform, fna::GraphicsDevice& device)
    : _platform(std::move(platform)), _device(device), _window(*_platform)
{
    // The backend is installed before the back buffer gets its size, so the device already has the
    // window's backend by then.
    _device.set_backend(_platform->create_graphics_backend());
    const Rectangle bounds = _platform->client_bounds();
    _device.reset_back_buffer(bounds.Width, bounds.Height, false);
    _platform->set_mouse_visible(false);
    // Both clocks start at the same instant, so the first frame's elapsed and total times are
    // equal.
    _start = _lastFrame = std::chrono::steady_clock::now();
}

Game::~Game()
{
    // The window's backend goes before the window and its context.
    _device.set_backend(std::make_unique<RecordingBackend>());
}

void Game::set_IsMouseVisible(bool visible)
{
    _mouseVisible = visible;
    _platform->set_mouse_visible(visible);
}

void Game::Run()
{
    while (!_exiting) RunOneFrame();
    EndRun();
}

void Game::RunOneFrame()
{
    const WindowEvents events = _platform->poll_events();
    if (events.quitRequested || termination_requested()) Exit();
    if (events.sizeChanged) {
        const Rectangle bounds = _platform->client_bounds();
        _device.reset_back_buffer(bounds.Width, bounds.Height, _device.PresentationParameters().IsFullScreen);
        for (const auto& handler : _window.ClientSizeChanged) handler();
    }
    if (_exiting) return;
    const auto now = std::chrono::steady_clock::now();
    // Elapsed time runs from the same point of the previous frame, so it includes that frame's
    // update, drawing and present.
    const GameTime time{ticks(now - _lastFrame), ticks(now - _start)};
    _lastFrame = now;
    Update(time);
    // An exit during Update leaves the frame undrawn and unpresented.
    if (_exiting) return;
    Draw(time);
    _device.Present();
}

}  // namespace fna

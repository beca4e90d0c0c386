/*
 * Keeps the single game object and its device manager, and connects the framework loop to the
 * program's callbacks. initialize builds both and runs one frame before it installs the callbacks;
 * run then drives StandaloneGame, whose Update and Draw call them. The setters for full screen and
 * vsync just store the wanted values, which apply_display_mode compares with the manager after an
 * update. destroy takes both objects down again, so initialize has to come before run.
 */
#include "framework/xna_host.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/framework_headless_platform.h"
#include "framework/framework_sdl_platform.h"
#include "framework/graphics_host.h"
#include "framework/xna_fatal_box.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace xna {

UpdateDelegate updateDelegate;
DrawDelegate drawDelegate;
ShutdownDelegate shutdownDelegate;
bool shouldBeFullScreen = false;
bool shouldVSync = false;
bool canLoseFocus = true;
bool headless = false;
std::function<void()> onForcedDriverFailed;
std::function<void()> onWindowSizeChanged;
std::function<void(int64_t)> onFrameDrawn;

namespace {

constexpr const char* forcedDriverHint = "FNA3D_FORCE_DRIVER";

int64_t framesDrawn = 0;

void log_framework(const std::string& category, const std::string& message)
{
    utils::log_write_line(category, message, utils::LogImportanceEnum::info);
}

void apply_display_mode();

// The framework game subclass: the program's callbacks around the loop.
class StandaloneGame final : public fna::Game {
public:
    using Game::Game;

protected:
    void Update(const fna::GameTime&) override
    {
        // Returning here also skips apply_display_mode, so the frame that initialize runs changes
        // no display mode.
        if (!updateDelegate) return;
        updateDelegate();
        apply_display_mode();
    }

    void Draw(const fna::GameTime& time) override
    {
        if (!drawDelegate) return;
        const fna::PresentationParameters& back = GraphicsDevice().PresentationParameters();
        graphics::set_current_window(nullptr, fna::Viewport(0, 0, back.BackBufferWidth, back.BackBufferHeight));
        // Ticks are 100 ns long, so 166667 of them become about 0.0167 seconds.
        drawDelegate(static_cast<float>(static_cast<double>(time.ElapsedGameTimeTicks) * 1e-7));
        ++framesDrawn;
        if (onFrameDrawn) onFrameDrawn(framesDrawn);
    }

    void EndRun() override
    {
        if (shutdownDelegate) shutdownDelegate();
    }
};

std::unique_ptr<StandaloneGame> theGame;
std::unique_ptr<fna::GraphicsDeviceManager> theManager;

// The desktop of display 0, when a display can be reached at all.
std::optional<fna::DisplayMode> reachable_desktop_mode()
{
    // Headless is tested first, so SDL's video is not touched then. An empty result makes
    // initialize skip the colour depth check.
    if (headless || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    SDL_DisplayMode mode;
    std::optional<fna::DisplayMode> result;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        result = fna::DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format))};
    // SDL counts the starts of a subsystem, so this undoes just the start made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

std::unique_ptr<fna::GamePlatform> create_platform()
{
    const char* hint = SDL_GetHint(forcedDriverHint);
    const std::string forced = hint != nullptr ? hint : "";
    // Tested before headless, so a driver other than OpenGL is refused even when no window is
    // wanted.
    if (!forced.empty() && forced != "OpenGL")
        throw NotSupportedException("The graphics driver " + forced + " is not available: this build draws with OpenGL.");
    if (headless) return std::make_unique<fna::HeadlessPlatform>();
    try {
        return std::make_unique<fna::SdlPlatform>();
    } catch (const Exception& error) {
        // A forced OpenGL passes its failure on to initialize, which then clears the hints and
        // tries again; without a forced driver the headless platform takes over here.
        if (!forced.empty()) throw;
        utils::log_write_line("FNA warning", error.message() + "; drawing to the recording device without a window.",
                              utils::LogImportanceEnum::info);
        return std::make_unique<fna::HeadlessPlatform>();
    }
}

std::unique_ptr<StandaloneGame> create_game()
{
    auto game = std::make_unique<StandaloneGame>(create_platform());
    const fna::GraphicsBackend& backend = game->GraphicsDevice().backend();
    log_framework("FNA info", "Platform: " + game->platform().name() + ", graphics: " + backend.name() + ", renderer: " +
                                  backend.renderer());
    return game;
}

void apply_display_mode()
{
    fna::GraphicsDeviceManager& manager = *theManager;
    // Runs after each update callback, so the usual case of no difference must leave before
    // ApplyChanges. One differing value is enough to go on, and then the size is set again too.
    if (manager.IsFullScreen() == shouldBeFullScreen && manager.SynchronizeWithVerticalRetrace() == shouldVSync) return;
    manager.set_IsFullScreen(shouldBeFullScreen);
    if (shouldBeFullScreen) {
        fna::GamePlatform& platform = theGame->platform();
        const char* highDpi = std::getenv("FNA_GRAPHICS_ENABLE_HIGHDPI");
        const std::vector<fna::DisplayMode> modes = platform.supported_display_modes();
        // The check for an empty list comes before back(), which has no valid result on an empty
        // vector; the desktop mode serves instead.
        const fna::DisplayMode mode = highDpi != nullptr && std::string(highDpi) == "1" && !modes.empty()
                                          ? modes.back()
                                          : platform.desktop_display_mode();
        manager.set_PreferredBackBufferWidth(mode.Width);
        manager.set_PreferredBackBufferHeight(mode.Height);
    } else {
        manager.set_PreferredBackBufferWidth(800);
        manager.set_PreferredBackBufferHeight(480);
    }
    manager.set_SynchronizeWithVerticalRetrace(shouldVSync);
    // Full screen, size and vsync are all set by now, so a single call applies them together.
    manager.ApplyChanges();
}

}  // namespace

void initialize(UpdateDelegate update, DrawDelegate draw, ShutdownDelegate shutdown, bool fullScreen, bool vSync,
                std::string_view forcedDriver)
{
    if (!forcedDriver.empty()) SDL_SetHint(forcedDriverHint, std::string(forcedDriver).c_str());

    // SDL_BITSPERPIXEL counts colour bits: RGB565 gives 16 and ends the start, RGB888 gives 24 and
    // passes.
    if (const std::optional<fna::DisplayMode> desktop = reachable_desktop_mode(); desktop && desktop->BitsPerPixel < 24)
        show_runtime_error_message_box_and_exit(
            "Fatal Error!", "16-bit color depth and lower not supported.\nChange your desktop to 24 or 32 bits and try again.");

    try {
        theGame = create_game();
    } catch (const Exception& error) {
        // Any Exception from create_game arrives here, not just a refused driver.
        log_framework("FNA error", error.message());
        if (onForcedDriverFailed) onForcedDriverFailed();
        // Drops the driver hint set above, which would otherwise make the second create_game fail
        // in the same way.
        SDL_ClearHints();
        theGame = create_game();
    }
    // Set after the game is made, because SDL_ClearHints on the retry path would wipe it.
    SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", canLoseFocus ? "1" : "0");

    theManager = std::make_unique<fna::GraphicsDeviceManager>(*theGame);
    // A raw pointer is registered while theManager keeps ownership, so destroy has to unregister
    // it before the manager goes.
    graphics::set_DeviceManager(theManager.get());
    theGame->Window().set_AllowUserResizing(true);
    theGame->IsFixedTimeStep = false;
    // Full screen is only noted here, while vsync also goes to the manager below and so leaves no
    // difference for the first update to apply.
    shouldBeFullScreen = fullScreen;
    shouldVSync = vSync;
    theManager->set_SynchronizeWithVerticalRetrace(vSync);

    // Update and Draw return at once in this frame, so it does not add to frames_drawn, and size
    // changes during it do not reach the handler added next.
    theGame->RunOneFrame();
    theGame->Window().ClientSizeChanged.push_back(window_client_size_changed);
    updateDelegate = std::move(update);
    drawDelegate = std::move(draw);
    shutdownDelegate = std::move(shutdown);
    graphics::record_device_capabilities();
}

fna::Game* game()
{
    return theGame.get();
}

void run()
{
    if (theGame) theGame->Run();
}

void destroy()
{
    // The order matters: the registered pointer is cleared first, then the manager goes before the
    // game it was built on.
    graphics::set_DeviceManager(nullptr);
    theManager.reset();
    theGame.reset();
}

void exit()
{
    if (theGame) theGame->Exit();
}

void set_full_screen(bool value)
{
    shouldBeFullScreen = value;
}

void set_v_sync(bool value)
{
    shouldVSync = value;
}

bool get_MainWindowIsActive()
{
    // When focus may not be lost, or no game exists, the window is reported as active whatever the
    // framework says.
    if (!canLoseFocus || !theGame) return true;
    return theGame->IsActive();
}

std::string get_MainWindowTitle()
{
    return theGame ? theGame->Window().Title() : std::string();
}

void set_MainWindowTitle(const std::string& title)
{
    if (theGame) theGame->Window().set_Title(title);
}

void window_client_size_changed()
{
    if (onWindowSizeChanged) onWindowSizeChanged();
}

int64_t frames_drawn()
{
    return framesDrawn;
}

}  // namespace xna

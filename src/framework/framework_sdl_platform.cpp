#include "framework/framework_sdl_platform.h"

#include "core/exceptions.h"
#include "framework/framework_gl_backend.h"
#include "core/utils_log.h"
#include "framework/heap_top_kept.h"
#include "framework/sdl_event_pump.h"
#include "framework/sdl_window_size.h"
#include "framework/software_rasterizer_threads.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace fna {

namespace {

DisplayMode from_sdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format))};
}

[[noreturn]] void fail(const std::string& what)
{
    throw Exception(what + ": " + SDL_GetError());
}

// How long a window manager may take to grant full screen. Granting takes a
// few milliseconds; a busy desktop gets plenty more.
constexpr std::chrono::milliseconds fullScreenGrantLimit{3000};

// The desktop of the display the window is on.
PixelSize desktop_size_of(SDL_Window* window)
{
    SDL_DisplayMode mode;
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) fail("Could not read the desktop's display mode");
    return {mode.w, mode.h};
}

// The window's size changed, or it moved to another display, or a display
// changed: the drawable size is asked again.
bool changes_size(const SDL_Event& event)
{
    if (event.type == SDL_DISPLAYEVENT) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
    }
}

}  // namespace

SdlPlatform::SdlPlatform() : _pumpsSeen(sdl_event_pump::pumps())
{
    // Before the window loads the GL driver, which reads the thread count.
    choose_software_rasterizer_threads();
    keep_freed_heap_top();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("Could not start SDL's video subsystem");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    _window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth, windowedHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (_window == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Exception("Could not open the window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Exception("Could not create an OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_MakeCurrent(_window, _context);
}

SdlPlatform::~SdlPlatform()
{
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GraphicsBackend> SdlPlatform::create_graphics_backend()
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return std::make_unique<GlBackend>([window = _window] { SDL_GL_SwapWindow(window); }, height);
}

WindowEvents SdlPlatform::poll_events()
{
    WindowEvents events;
    SDL_Event event;
    // The last tick's input pump, when there was one, queued the window's events too.
    _pumpsSeen = sdl_event_pump::pump_unless_pumped_since(_pumpsSeen);
    // Only the window's own events: the input layer reads its devices itself.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) {
        if (event.type == SDL_QUIT) events.quitRequested = true;
        if (changes_size(event)) events.sizeChanged = true;
        if (event.type != SDL_WINDOWEVENT) continue;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: _active = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _active = false; break;
        case SDL_WINDOWEVENT_CLOSE: events.quitRequested = true; break;
        default: break;
        }
    }
    // Nobody reads the mouse, touch, drops, clipboard, audio-device or
    // sensor events: left queued, a moving mouse would fill SDL's queue
    // within minutes, and a full queue drops the window's own events, its
    // close among them.
    SDL_FlushEvents(SDL_KEYMAPCHANGED, SDL_MOUSEWHEEL);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_LASTEVENT);
    return events;
}

std::string SdlPlatform::title() const
{
    return SDL_GetWindowTitle(_window);
}

void SdlPlatform::set_title(const std::string& title)
{
    SDL_SetWindowTitle(_window, title.c_str());
}

Rectangle SdlPlatform::client_bounds() const
{
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    const PixelSize size = real_drawable_size(_window);
    return {x, y, size.width, size.height};
}

void SdlPlatform::set_allow_resizing(bool allow)
{
    SDL_SetWindowResizable(_window, allow ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::apply_display(bool fullScreen, int32_t width, int32_t height, bool vsync)
{
    bool granted = false;
    if (fullScreen) {
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        const PixelSize desktop = desktop_size_of(_window);
        granted = wait_for_drawable_size(_window, desktop, fullScreenGrantLimit);
        if (!granted) {
            // SDL believes the window full screen; it is not: make it the
            // window it is, so that SDL's sizes and events hold again, and
            // no larger than the screen, so that all of it shows.
            SDL_SetWindowFullscreen(_window, 0);
            SDL_SetWindowSize(_window, std::min(windowedWidth, desktop.width), std::min(windowedHeight, desktop.height));
            const PixelSize size = real_drawable_size(_window);
            utils::log_write_line("FNA warning",
                                  "Full screen was refused (no window manager granted it): the game goes on in a window of " +
                                      std::to_string(size.width) + " x " + std::to_string(size.height) + ".",
                                  utils::LogImportanceEnum::warning);
        }
    } else {
        SDL_SetWindowFullscreen(_window, 0);
        SDL_SetWindowSize(_window, width, height);
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    // The GL drawable takes its new size at the next swap: show a black
    // frame now, so that the next frame is drawn at the size the device
    // reports.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(_window);
    sdl_event_pump::pump();
    return granted;
}

DisplayMode SdlPlatform::desktop_display_mode() const
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) fail("Could not read the desktop's display mode");
    return from_sdl(mode);
}

std::vector<DisplayMode> SdlPlatform::supported_display_modes() const
{
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    // SDL lists the largest first.
    for (int i = count - 1; i >= 0; --i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(from_sdl(mode));
    }
    return modes;
}

void SdlPlatform::set_mouse_visible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::raise_window()
{
    SDL_RaiseWindow(_window);
}

}  // namespace fna

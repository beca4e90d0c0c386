#pragma once
// The headless platform: no window and no display. It draws with the
// recording backend, its "desktop" is a fixed 1920 x 1080 mode of 32 bits,
// the window title and size are plain values, it is always active and it
// never asks to quit (the frame limit or a termination signal ends such a
// run). Used when no
// window can be opened and for runs asked to be headless.
//
// Threads: the main thread.

#include "framework/framework_game_platform.h"

namespace fna {

class HeadlessPlatform final : public GamePlatform {
public:
    static constexpr DisplayMode desktop{1920, 1080, 32};

    std::string name() const override { return "headless"; }
    std::unique_ptr<GraphicsBackend> create_graphics_backend() override;
    WindowEvents poll_events() override { return {}; }
    bool is_active() const override { return true; }
    std::string title() const override { return _title; }
    void set_title(const std::string& title) override { _title = title; }
    Rectangle client_bounds() const override { return _bounds; }
    void set_allow_resizing(bool) override {}
    bool apply_display(bool fullScreen, int32_t width, int32_t height, bool vsync) override;
    DisplayMode desktop_display_mode() const override { return desktop; }
    std::vector<DisplayMode> supported_display_modes() const override { return {desktop}; }
    void set_mouse_visible(bool) override {}
    void raise_window() override {}

private:
    std::string _title;
    Rectangle _bounds{0, 0, 800, 480};
};

}  // namespace fna

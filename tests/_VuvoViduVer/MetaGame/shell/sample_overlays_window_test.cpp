// The shell's GUI overlays of the sample in a real window under Xvfb: the
// loading overlay shows "Loading..." or, while a loading screen waits for the
// other machines, the waiting notice, each alone in the upper right corner, above the screens' titles;
// the connecting notice shows there while the lobby list is refreshed; and
// the menus' background draws under the main menu.

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using program::LoadingOverlayEnum;

struct Frame {
    Picture picture;
    std::vector<std::string> texts;
};

// What `draw` draws over black in one frame of the main render target, and the texts it drew.
Frame frame_of(const std::function<void()>& draw)
{
    Frame frame;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& drawn) {
        frame.texts.emplace_back(drawn.text);
    };
    program::ShellLinks& links = program::shell();
    links.setup_main_render_target();
    graphics::get_Device().Clear(fna::Color::Black());
    draw();
    links.draw_main_render_target_on_back_buffer();
    GuiTextInstance::drawnTextListener = nullptr;
    frame.picture = read_back_buffer();
    return frame;
}

// Where `shown` differs from `black`, in the layouts' 1920 x 1080: whether
// every change lies right of `left` and above `bottom`, and whether there is one.
struct Changes {
    int32_t inside = 0;
    int32_t outside = 0;
};
Changes changes(const Picture& shown, const Picture& black, float left, float bottom)
{
    const Rect_s& rect = graphics::currentRenderRect;
    Changes found;
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x) {
            if (shown.at(x, y) == black.at(x, y)) continue;
            const float lx = (x - rect.x) * 1920.0f / rect.width, ly = (y - rect.y) * 1080.0f / rect.height;
            (lx >= left - 4 && ly <= bottom + 4 ? found.inside : found.outside) += 1;
        }
    return found;
}

using Texts = std::vector<std::string>;

}  // namespace

struct SampleOverlaysInTheWindow : SampleWindowTest {
    SampleOverlaysInTheWindow() : SampleWindowTest(640, 360, Fonts::needed) {}
};

TEST_F(SampleOverlaysInTheWindow, TheLoadingAndConnectingNoticesShowInTheirCornerAndTheBackgroundUnderTheMenus)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        program::ShellLinks& links = program::shell();
        const Frame black = frame_of([] {});

        const Frame loading = frame_of([&] { links.draw_loading_overlay(LoadingOverlayEnum::loading); });
        EXPECT_EQ(loading.texts, Texts{"Loading..."});
        const Changes loadingChanges = changes(loading.picture, black.picture, 1380, 60);
        EXPECT_GT(loadingChanges.inside, 0);
        EXPECT_EQ(loadingChanges.outside, 0) << "the notice stays in its corner";

        const Frame waiting = frame_of([&] { links.draw_loading_overlay(LoadingOverlayEnum::waitingForPlayers); });
        EXPECT_EQ(waiting.texts, Texts{"Waiting for the other players"});
        EXPECT_EQ(changes(waiting.picture, black.picture, 1000, 60).outside, 0);

        // Dropped, the overlay is built again on its next use, with its own first look.
        links.drop_loading_overlay();
        EXPECT_EQ(frame_of([&] { links.draw_loading_overlay(LoadingOverlayEnum::loading); }).texts, Texts{"Loading..."});
        links.drop_loading_overlay();

        // The program's own frame draws the connecting notice while the lobby list is refreshed.
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(window_play::play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; },
                                            window_play::tap_a(pad), 600, "reached the main menu"));
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        const auto program_frame_texts = [] {
            Texts texts;
            GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& drawn) { texts.emplace_back(drawn.text); };
            program::draw(0.0f);
            GuiTextInstance::drawnTextListener = nullptr;
            return texts;
        };
        const auto connecting_shown = [](const Texts& texts) {
            return std::find(texts.begin(), texts.end(), "Connecting...") != texts.end();
        };
        EXPECT_FALSE(connecting_shown(program_frame_texts()));
        program::isRefreshingLobbyList = true;
        EXPECT_TRUE(connecting_shown(program_frame_texts()));
        program::isRefreshingLobbyList = false;
        const Frame connecting = frame_of([&] { links.draw_connecting_overlay(); });
        EXPECT_EQ(connecting.texts, Texts{"Connecting..."});
        const Changes connectingChanges = changes(connecting.picture, black.picture, 1380, 60);
        EXPECT_GT(connectingChanges.inside, 0);
        EXPECT_EQ(connectingChanges.outside, 0);

        // Under the main menu: with the menu's own backdrop hidden, the background fills the picture.
        GuiNodeInstance* backdrop = top_screen<program::MainMenuScreen>()->find_gui_node("backdrop");
        ASSERT_NE(backdrop, nullptr);
        backdrop->_isHidden = true;
        const Picture menu = draw_and_read();
        const Rect_s& rect = graphics::currentRenderRect;
        const fna::Color corner = menu.at(static_cast<int32_t>(rect.x) + 2, static_cast<int32_t>(rect.y + rect.height) - 3);
        EXPECT_GT(corner.R + corner.G + corner.B, 48) << "the background lights the menu's empty corner";
        const Frame background = frame_of([&] { links.draw_main_menu_background(); });
        EXPECT_EQ(changes(background.picture, black.picture, 0, 1080).outside, 0);
        EXPECT_GT(changes(background.picture, black.picture, 0, 1080).inside,
                  static_cast<int32_t>(rect.width * rect.height * 99 / 100))
            << "the background fills the picture";

        program::shutdown();
        xna::destroy();
    });
}

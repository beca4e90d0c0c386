// The program's own run in a real window under Xvfb: started on the data
// folder the tool writes, a story game on the sample stage launched as
// character selection launches it for a player on a pad SDL makes up,
// stepped by the program's frames; the
// shell's frame draw then shows the player's fighter where it stands, read
// back from the window.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "render/com_to_meta_game.h"
#include "render/game_drawer.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace program_window;
using Campaign = GameMode::ChallengeOrCampaign;

}  // namespace

struct FightersInTheWindow : SampleWindowTest {
    FightersInTheWindow() : SampleWindowTest(1280, 800) {}
};

TEST_F(FightersInTheWindow, TheSampleStagesPlayerFighterShowsWhereItStands)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_program_window(data));
        // The player's pad: a game whose players hold no connected pad pauses at once.
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        // Past the intro video and the title (a press of A), to the main menu, where a player's game starts.
        for (int32_t frame = 0; frame < 2000 && !top_screen<program::MainMenuScreen>(); ++frame) {
            pad.set_button(SDL_CONTROLLER_BUTTON_A, top_screen<program::TitleScreen>() != nullptr && frame % 20 < 2);
            xna::game()->RunOneFrame();
        }
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        ASSERT_NE(top_screen<program::MainMenuScreen>(), nullptr);

        // What the main menu's story entry and character selection's launch do.
        online::assign_controller_to_new_local_player(0);
        auto campaign = std::make_shared<Campaign>();
        campaign->mode = Campaign::ModeEnum::story;
        online::GlobalState()->gameMode = campaign;
        program::assign_character_and_init(0, 0, 0);
        campaign->request_start();
        std::shared_ptr<Character> fighter;
        for (int32_t frame = 0; frame < 2000 && !fighter; ++frame) {
            xna::game()->RunOneFrame();
            if (program::shell().in_gameplay() && game::state) fighter = game::get_character_by_player_id(0);
        }
        ASSERT_NE(fighter, nullptr) << "the story game never started";
        // Past the session's opening transition.
        for (int32_t frame = 0; frame < 120; ++frame) xna::game()->RunOneFrame();
        ASSERT_TRUE(program::pauseMenu.IsEmpty()) << "the game paused over its fighter";

        const Picture shown = draw_and_read();
        List<std::shared_ptr<Character>> characters = game::Characters();
        for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = false;
        const Picture without = draw_and_read();
        for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = true;

        // The pixels the fighters make: a box around the player's ground point.
        int32_t minX = shown.width, maxX = -1, minY = shown.height, maxY = -1;
        for (int32_t y = 0; y < shown.height; ++y)
            for (int32_t x = 0; x < shown.width; ++x)
                if (shown.at(x, y) != without.at(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0) << "no fighter in the picture";
        const GameDrawer& view = com_to_meta_game::ForFriends_MainGameDrawer();
        const auto [feetX, feetY] = window_point(view, static_cast<Vec3>(fighter->Position()));
        EXPECT_GE(feetX, minX - 2);
        EXPECT_LE(feetX, maxX + 2);
        EXPECT_GE(feetY, minY - 2);
        EXPECT_LE(feetY, maxY + 2);
        // The body stands above its feet, lit: brighter than the stage behind it.
        const int32_t bodyY = std::max(minY, feetY - 10);
        const fna::Color body = shown.at(feetX, bodyY);
        const fna::Color behind = without.at(feetX, bodyY);
        EXPECT_GT(body.R + body.G + body.B, behind.R + behind.G + behind.B);

        program::shutdown();
        xna::destroy();
    });
}

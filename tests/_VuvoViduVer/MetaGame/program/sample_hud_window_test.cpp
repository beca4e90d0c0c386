// The sample game's HUD drawn by the program in a real window under Xvfb,
// read back: the player's life bar shrinks when the player is hurt, the part
// left ending in a slanted edge; in a survival run the bonus of the
// dispenser the player stands in front of is described with its amounts,
// then hidden again when the player steps away.

#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/utils_collections.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gui/gui_text_instance.h"
#include "gui/text_texture_cache.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace program_window;


// Runs the program's frames until `done`, at most `frames` of them.
bool run_until(const std::function<bool()>& done, int32_t frames)
{
    for (int32_t frame = 0; frame < frames; ++frame) {
        if (done()) return true;
        xna::game()->RunOneFrame();
    }
    return done();
}

bool playing()
{
    return program::shell().in_gameplay() && game::state && game::get_character_by_player_id(0);
}

// The HUD's life bar colour (a green no stage of the sample game shows).
bool life_bar_colour(const fna::Color& c)
{
    return c.G > 180 && c.R < 140 && c.B < 150;
}

// The pixels of the life bar's colour.
int32_t life_bar_pixels(const Picture& picture)
{
    int32_t count = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) count += life_bar_colour(picture.at(x, y));
    return count;
}

// How far right the life bar's top row reaches past its bottom row, and how
// many rows the bar covers (rows with a stretch of the bar's colour).
struct BarEdge {
    int32_t lean = 0;
    int32_t rows = 0;
};

BarEdge life_bar_edge(const Picture& picture)
{
    int32_t top = -1, bottom = -1, topRight = 0, bottomRight = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        int32_t count = 0, right = -1;
        for (int32_t x = 0; x < picture.width; ++x)
            if (life_bar_colour(picture.at(x, y))) {
                ++count;
                right = x;
            }
        if (count < 20) continue;
        if (top < 0) {
            top = y;
            topRight = right;
        }
        bottom = y;
        bottomRight = right;
    }
    if (top < 0) return {};
    return {topRight - bottomRight, bottom - top + 1};
}

// Starts a game of `mode` for player 0 from the main menu (the title passed
// with a press of A on `pad`), as the character selection would, and runs it
// until the player is in the level.
void start_game(VirtualPad& pad, const std::shared_ptr<GameMode>& mode)
{
    int32_t frame = 0;
    ASSERT_TRUE(run_until([&] {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, top_screen<program::TitleScreen>() != nullptr && ++frame % 20 < 2);
        return top_screen<program::MainMenuScreen>() != nullptr;
    }, 2000));
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    online::GlobalState()->gameMode = mode;
    online::assign_controller_to_new_local_player(0);
    program::assign_character_and_init(0, 0, 0);
    mode->request_start();
    ASSERT_TRUE(run_until(playing, 3000)) << "the game never started";
}

std::shared_ptr<GameMode> survival_run()
{
    auto survival = std::make_shared<GameMode::Survival>();
    survival->seed = 4242;
    return survival;
}

std::shared_ptr<GameMode> free_training()
{
    auto training = std::make_shared<GameMode::Training>();
    training->mode = GameMode::Training::ModeEnum::free;
    return training;
}

// The texts the HUD draws now.
std::vector<std::string> drawn_texts()
{
    std::vector<std::string> drawn;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) { drawn.emplace_back(text.text); };
    draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    return drawn;
}

// Bright pixels (the texts').
int32_t bright_pixels(const Picture& picture)
{
    int32_t count = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const fna::Color& c = picture.at(x, y);
            count += c.R > 200 && c.G > 200 && c.B > 200;
        }
    return count;
}

struct SampleHudInTheWindow : SampleWindowTest {
    SampleHudInTheWindow() : SampleWindowTest(1280, 720, Fonts::needed) {}

    // Runs `body` in a game of `mode` (a survival run by default) of player
    // 0 on `pad`, in a fresh process.
    void play_survival(const std::function<void(VirtualPad& pad)>& body,
                       const std::function<std::shared_ptr<GameMode>()>& mode = survival_run)
    {
        run_in_fresh_process([&] {
            TestSaveFolder saves;
            ASSERT_TRUE(start_program_window(data));
            platform::pauseGameWhenWindowsLoseFocus = false;  // the window under Xvfb has no focus
            VirtualPad pad;  // the player's pad: a game without one waits in its pause menu
            ASSERT_TRUE(pad.attached()) << pad.error();
            start_game(pad, mode());
            if (HasFatalFailure()) return;
            body(pad);
            program::shutdown();
            xna::destroy();
        });
    }
};

TEST_F(SampleHudInTheWindow, ThePlayersLifeBarShrinksToTheLifeLeftWhenThePlayerIsHurt)
{
    play_survival([&](VirtualPad&) {
        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        const auto share = [&] { return static_cast<float>(player->life) / static_cast<float>(player->get_MaxLife()); };

        // The HUD shows once the level's fade-in is over.
        int32_t before = 0;
        const auto barShown = [&] { return (before = life_bar_pixels(draw_and_read())) > 1000; };
        ASSERT_TRUE(run_until(barShown, 600)) << "the life bar is not drawn: " << before << " pixels of its colour";
        const float shareBefore = share();
        const BarEdge whole = life_bar_edge(draw_and_read());
        // Half the life goes (toxic damage: it never kills a player).
        player->receive_toxic_damage(player->life / Fix::from_int(2));
        const Picture hurt = draw_and_read();
        const int32_t after = life_bar_pixels(hurt);
        const float shareAfter = share();
        ASSERT_LT(shareAfter, shareBefore * 0.6f);
        EXPECT_NEAR(static_cast<float>(after) / static_cast<float>(before), shareAfter / shareBefore, 0.08f)
            << before << " bar pixels with " << shareBefore << " of the life, " << after << " with " << shareAfter;
        // A full bar ends square; the part left ends in an edge that leans
        // right by the bar's height from its bottom row to its top row.
        EXPECT_LE(std::abs(whole.lean), 1) << "the full bar leans by " << whole.lean;
        const BarEdge cut = life_bar_edge(hurt);
        EXPECT_GE(cut.rows, 6);
        EXPECT_NEAR(cut.lean, cut.rows - 1, 3) << "over " << cut.rows << " rows";

    });
}

TEST_F(SampleHudInTheWindow, ASurvivalDispensersBonusIsDescribedWithItsAmountsWhileThePlayerStandsAtIt)
{
    play_survival([&](VirtualPad&) {

        // The waves end when their enemies are gone; the dispensers come then.
        // The one described is the same in every run, whatever the number of
        // ticks a frame ran: that of the lowest bonus, once every dispenser
        // has appeared.
        ActivableInstance* dispenser = nullptr;
        const auto dispenser_ready = [&] {
            dispenser = nullptr;
            if (!playing()) return false;
            const std::shared_ptr<LevelState> level = game::get_LevelState();
            level->kill_all_enemies(true, Array<AssetRef_s<CharacterData>>::empty(), false);
            for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
                auto* activable = dynamic_cast<ActivableInstance*>(object.get());
                if (!activable || activable->bonusId < 0) continue;
                if (activable->IsSpawningOrDestroying()) return false;
                if (!dispenser || activable->bonusId < dispenser->bonusId) dispenser = activable;
            }
            return dispenser != nullptr;
        };
        ASSERT_TRUE(run_until(dispenser_ready, 20000)) << "no dispenser came";

        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        const FixVec3 away = player->Position();
        const Picture before = draw_and_read();
        const FixBoundingBox2d_s box = dispenser->get_LevelSpaceActivationBox();
        const FixVec2 centre = (box.min + box.max) / Fix::from_int(2);
        player->set_Position(FixVec3(centre.x, player->Position().y, -centre.y));
        const Picture at = draw_and_read();

        // The description's box lights up (its text, about 200 bright pixels;
        // what blinks elsewhere on the screen is under 30); the text it shows
        // is the bonus's description with its amounts filled in.
        const int32_t litBefore = bright_pixels(before);
        const int32_t litAt = bright_pixels(at);
        EXPECT_GT(litAt, litBefore + 120) << litBefore << " bright pixels before, " << litAt << " at the dispenser";
        const SurvivalBonus& bonus = *main_::get_SurvivalConfig()->bonusArray[dispenser->bonusId];
        const std::string description = survival::get_localized_description(bonus, dispenser->bonusId, 0);
        EXPECT_EQ(description.find('{'), std::string::npos) << description;
        bool rendered = false;
        for (const auto& [key, proxy] : text_texture_cache::cache) rendered |= key.text == String(description);
        EXPECT_TRUE(rendered) << description;

        player->set_Position(away);
        const int32_t litAway = bright_pixels(draw_and_read());
        EXPECT_LT(litAway, litBefore + 50) << "the description goes when the player steps away";

    });
}

// A dispenser shows its bonus's icon, not a bare box; the player standing at
// it presses the pickup button, the bonus is his, and its icon joins the
// row of bonuses under his panel.
TEST_F(SampleHudInTheWindow, ADispenserShowsItsIconAndItsBonusTakenWithThePickupButtonJoinsThePlayersRow)
{
    play_survival([&](VirtualPad& pad) {
        ActivableInstance* dispenser = nullptr;
        const auto dispenser_ready = [&] {
            dispenser = nullptr;
            if (!playing()) return false;
            const std::shared_ptr<LevelState> level = game::get_LevelState();
            level->kill_all_enemies(true, Array<AssetRef_s<CharacterData>>::empty(), false);
            for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
                auto* activable = dynamic_cast<ActivableInstance*>(object.get());
                if (!activable || activable->bonusId < 0) continue;
                if (activable->IsSpawningOrDestroying()) return false;
                // The nearest to the player: in the picture.
                const Fix me = game::get_character_by_player_id(0)->X();
                if (!dispenser || math::abs(activable->X() - me) < math::abs(dispenser->X() - me)) dispenser = activable;
            }
            return dispenser != nullptr;
        };
        ASSERT_TRUE(run_until(dispenser_ready, 20000)) << "no dispenser came";
        const int32_t bonusId = dispenser->bonusId;

        // The icon: what the dispenser's picture gains with it.
        const Picture withIcon = draw_and_read();
        std::shared_ptr<AnimatedSprite> icon = std::move(dispenser->iconSprite);
        const Picture withoutIcon = draw_and_read();
        dispenser->iconSprite = std::move(icon);
        int32_t iconPixels = 0;
        for (size_t k = 0; k < withIcon.pixels.size(); ++k) {
            const fna::Color& c = withIcon.pixels[k];
            const bool coloured = std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B}) > 60;
            iconPixels += c != withoutIcon.pixels[k] && coloured ? 1 : 0;
        }
        EXPECT_GT(iconPixels, 100) << "the dispenser's icon, in its colour";

        // The row under player 0's panel: empty until the bonus is taken.
        const int32_t rowTop = withIcon.height * (16 + 150) / 1080, rowBottom = withIcon.height * (16 + 150 + 80) / 1080;
        const auto row_change = [&](const Picture& a, const Picture& b) {
            int32_t changed = 0;
            for (int32_t y = rowTop; y < rowBottom; ++y)
                for (int32_t x = 0; x < a.width / 4; ++x) changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
            return changed;
        };
        const Picture before = draw_and_read();
        const auto held = [] { return utils::get_count(game::state->playerStateArray[0].bonusIdArray); };
        // The player walks to the dispenser; standing there takes nothing,
        // the pickup button takes the bonus.
        const FixVec2 at(dispenser->X(), dispenser->Z());
        window_play::Fight fight;
        const auto walk = window_play::fight_through(pad, fight, 0, [](const Character&) { return false; }, [&] {
            return std::optional<FixVec2>(at);
        });
        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        int32_t frame = 0;
        ASSERT_TRUE(run_until([&] {
            walk(frame++);
            return dispenser->get_LevelSpaceActivationBox().is_point_inside(player->LevelSpacePosition());
        }, 600)) << "never reached the dispenser";
        for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
            pad.set_button(b, false);
        for (int32_t still = 0; still < 30; ++still) xna::game()->RunOneFrame();
        EXPECT_EQ(held(), 0) << "standing there takes nothing";
        bool pressed = false;
        ASSERT_TRUE(run_until([&] {
            pad.set_button(SDL_CONTROLLER_BUTTON_B, pressed = !pressed);
            return held() > 0;
        }, 120)) << "the pickup button took no bonus";
        pad.set_button(SDL_CONTROLLER_BUTTON_B, false);
        EXPECT_EQ(game::state->playerStateArray[0].bonusIdArray[0], bonusId);
        const Picture after = draw_and_read();
        EXPECT_GT(row_change(before, after), 200) << "the bonus's icon under the player's panel";
    });
}

// Lives count in a survival run; free training has none, and the HUD
// counts none.
TEST_F(SampleHudInTheWindow, TheLivesShowInASurvivalRunAndNotInFreeTraining)
{
    // Whether the HUD, shown (the fighter's name drawn), counts lives.
    const auto shows_lives = [&] {
        const std::vector<std::string> drawn = drawn_texts();
        const std::string name(main_::get_string(game::get_character_by_player_id(0)->Data()->displayName).view_or_empty());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << "the HUD's player panel";
        const std::string label(main_::get_string(String("HUD_LIVES")).view_or_empty());
        return std::find(drawn.begin(), drawn.end(), label) != drawn.end();
    };
    play_survival([&](VirtualPad&) { EXPECT_TRUE(shows_lives()) << "a survival run's lives"; });
    play_survival([&](VirtualPad&) { EXPECT_FALSE(shows_lives()) << "free training's"; }, free_training);
}

}  // namespace

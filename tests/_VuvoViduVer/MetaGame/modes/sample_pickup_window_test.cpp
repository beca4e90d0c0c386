// A fighter of the sample game eating the apple of stage 1, in a real window
// under Xvfb with a pad SDL makes up: the fighters have no pick-up animation
// of their own, and the fighter who ate stays in the picture while he
// stands still, not only his shadow.

#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "data_folder/levels_objects.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "render/com_to_meta_game.h"
#include "render/game_drawer.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace program_window;
using namespace window_play;

std::shared_ptr<PickupInstance> lying_apple()
{
    const std::shared_ptr<LevelState> level = game::state ? game::get_LevelState() : nullptr;
    if (!level) return nullptr;
    for (const std::shared_ptr<PickupInstance>& pickup : level->pickupList)
        if (pickup->pickupDataRef.Path().str() == levels::applePath) return pickup;
    return nullptr;
}

// The pixels the fighters make above player 0's feet (his shadow lies
// around them): the picture against the same frame without any fighter.
int32_t fighter_pixels_above_feet()
{
    const std::shared_ptr<Character> me = game::get_character_by_player_id(0);
    const Picture shown = draw_and_read();
    List<std::shared_ptr<Character>> characters = game::Characters();
    for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = false;
    const Picture without = draw_and_read();
    for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = true;
    const auto [feetX, feetY] = window_point(com_to_meta_game::ForFriends_MainGameDrawer(), static_cast<Vec3>(me->Position()));
    int32_t count = 0;
    for (int32_t y = std::max(0, feetY - 120); y < std::min(shown.height, feetY - 8); ++y)
        for (int32_t x = std::max(0, feetX - 40); x < std::min(shown.width, feetX + 40); ++x)
            count += shown.at(x, y) != without.at(x, y) ? 1 : 0;
    return count;
}

}  // namespace

using SamplePickupInTheWindow = SampleWindowTest;

TEST_F(SamplePickupInTheWindow, AFighterWhoAteTheAppleStaysInThePictureStandingStill)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        // Fights what comes, and between fights walks to the apple and takes it.
        std::optional<FixVec2> applePoint;
        const auto errand = [&]() -> std::optional<FixVec2> {
            const std::shared_ptr<PickupInstance> apple = lying_apple();
            if (apple) applePoint = FixVec2(apple->position.x, apple->position.z);
            return apple ? applePoint : std::nullopt;
        };
        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); }, errand, true);
        ASSERT_TRUE(play_until([&] { return applePoint && !lying_apple(); }, fighter, 12000, "ate the apple"));
        const std::shared_ptr<Character> me = game::get_character_by_player_id(0);
        ASSERT_NE(me, nullptr);
        EXPECT_LT(me->LevelSpacePosition().get_distance(FixVec2(applePoint->x, -applePoint->y)), Fix::from_int(2))
            << "the player took it, not an enemy";

        // A second later, every button let go: the fighter still shows.
        for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                                           SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
            pad.set_button(b, false);
        int32_t ticks = 0;
        ASSERT_TRUE(play_until([&] { return ++ticks > 60; }, [](int32_t) {}, 120, "stood a second"));
        // Without his picture only his shadow's edge and what stands near him
        // differ (some 600 pixels); his body is some 2,800.
        EXPECT_GT(fighter_pixels_above_feet(), 1500) << "the fighter's body, above his shadow";
    });
}

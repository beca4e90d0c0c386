/*
 * Checks what the HUD takes from the game: life changes kept as events, the command display, the
 * ping text, tutorials, bonus text and the versus result. The fixture installs scripted links, so
 * a test sets online and control state through plain fields, draws a frame and reads the nodes of
 * the HUD tree. The tree is there only after a first draw_frame, so node checks come after one.
 * The ping rules are also tested alone, without a view.
 */
#include "render/hud_rules.h"
#include "render/view_links.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

using Party = GameDrawer::LifeParty;

// The ping of a frame is its number times pingStep, so a mean over a run of frames can be worked
// out by hand.
struct ScriptedLinks : ViewLinks {
    bool has_online_frames() const override { return online; }
    int32_t online_frame_count() const override { return frames; }
    int32_t online_frame_ping_ms(int32_t frame) const override { return frame * pingStep; }
    bool player1_legacy_controls() const override { return legacy; }
    bool pause_stack_empty() const override { return !paused; }
    bool online = false;
    int32_t frames = 0;
    int32_t pingStep = 1;
    bool legacy = false;
    bool paused = false;
};

struct HudFixture : ViewFixture {
    HudFixture()
    {
        auto scripted = std::make_unique<ScriptedLinks>();
        // The raw pointer is taken before the move, which leaves the unique_ptr null. It stays
        // usable as long as these links remain installed.
        links = scripted.get();
        install_view_links(std::move(scripted));
        view->startOfSessionTransitionCursor = 1;
    }
    RecordingGuiTree& hud() { return *gui->tree("gui/hud"); }
    ScriptedLinks* links = nullptr;
};

TEST_F(HudFixture, LifeChangesRecordHitsAcrossSidesOnly)
{
    // The first number is the id that events record, and -1 in second place marks the enemy side.
    // A non-zero last number is recorded instead of the id, as 77 is for playerNow.
    const Party player{1, 0, true, 0};
    const Party enemy{2, -1, true, 0};
    const Party otherEnemy{3, -1, true, 0};
    const Party playerNow{4, 1, true, 77};
    const Party crate{5, -1, false, 0};
    const Fix hit = Fix::from_int(-3);

    view->on_object_life_change(player, hit, UiEventTypeEnum::gotHit, &enemy);
    EXPECT_EQ(view->_guiEventList.Count(), 0);  // no HUD yet: ignored

    draw_frame();
    view->on_object_life_change(player, hit, UiEventTypeEnum::gotHit, &enemy);
    view->on_object_life_change(enemy, hit, UiEventTypeEnum::gotHit, &playerNow);
    view->on_object_life_change(enemy, hit, UiEventTypeEnum::gotHit, &otherEnemy);
    view->on_object_life_change(player, Fix::from_int(5), UiEventTypeEnum::pickupLife, nullptr);
    view->on_object_life_change(enemy, Fix::from_int(5), UiEventTypeEnum::pickupLife, nullptr);
    view->on_object_life_change(crate, hit, UiEventTypeEnum::gotHit, &player);
    view->on_object_life_change(player, Fix::from_float(-2.5f), UiEventTypeEnum::gotHit, nullptr);
    view->on_object_life_change(player, Fix::from_float(2.9f), UiEventTypeEnum::gotHit, nullptr);
    view->on_object_life_change(player, hit, UiEventTypeEnum::falling, nullptr);

    const ListOfStruct<GameDrawer::UiEvent_s>& events = view->_guiEventList;
    // Kept are the two hits between player and enemy, the player's pickup and the two fractional
    // hits. Left out are enemy against enemy, the enemy's pickup, the crate and the fall.
    ASSERT_EQ(events.Count(), 5);
    EXPECT_EQ(events.Array()[0].other, 2u);
    EXPECT_EQ(events.Array()[1].other, 77u);  // the player's character now
    EXPECT_EQ(events.Array()[2].eventType, UiEventTypeEnum::pickupLife);
    // Amounts lose their fraction towards zero: -2.5 gives -2, where rounding down would give -3,
    // and 2.9 gives 2.
    EXPECT_EQ(events.Array()[3].amount, -2);
    EXPECT_EQ(events.Array()[4].amount, 2);

    GameDrawer::UiEvent_s found;
    EXPECT_TRUE(GameDrawer::event_exists(UiEventTypeEnum::pickupLife, found));
    EXPECT_EQ(found.self, 1u);
    EXPECT_FALSE(GameDrawer::event_exists(UiEventTypeEnum::comboBreak));
    draw_frame();
    EXPECT_FALSE(GameDrawer::event_exists(UiEventTypeEnum::gotHit));  // events live one drawn frame
}

TEST_F(HudFixture, CommandDisplayKeepsTheTwentyNewest)
{
    // Directions 0 to 20 are pushed into 20 slots with the newest at index 0, so 20 sits in front,
    // 1 at the end, and 0 is gone.
    for (int i = 0; i < 21; ++i)
        view->validate_command(MoveConditionEnum{}, MoveCommandEnum::TapForward, static_cast<float>(i), RawButtonEnum::none, true);
    // Each of these three breaks one condition: a hold command, a move condition other than the
    // default, and a false last argument. Had one been accepted, slot 0 would read 99.
    view->validate_command(MoveConditionEnum{}, MoveCommandEnum::HoldForward, 99, RawButtonEnum::none, true);
    view->validate_command(MoveConditionEnum::grabFront, MoveCommandEnum::TapForward, 99, RawButtonEnum::none, true);
    view->validate_command(MoveConditionEnum{}, MoveCommandEnum::TapForward, 99, RawButtonEnum::none, false);
    EXPECT_FLOAT_EQ(view->commandBuffer[0].direction, 20);
    EXPECT_FLOAT_EQ(view->commandBuffer[19].direction, 1);  // the first push dropped
}

TEST(HudRules, PingMeanAndColour)
{
    // The mean of 30 to 59 is 44.5 and the fraction is cut off. The window ends 15 frames before
    // the count, not at the latest frame.
    EXPECT_EQ(hud_rules::averaged_ping(75, [](int32_t frame) { return frame; }), 44u);  // frames 30 to 59
    // The reader throws, so a result of 0 also shows that it was not called when there are no
    // frames.
    EXPECT_EQ(hud_rules::averaged_ping(0, [](int32_t) -> int32_t { throw std::logic_error("read"); }), 0u);
    EXPECT_EQ(hud_rules::averaged_ping(10, [](int32_t frame) { return 100 + frame; }), 100u);  // clamped to frame 0
    // Both limits belong to the worse colour: 240 is already red and 150 already yellow, while 149
    // stays white.
    EXPECT_EQ(hud_rules::ping_colour(240), (Color_s{240, 71, 71, 255}));
    EXPECT_EQ(hud_rules::ping_colour(150), (Color_s{240, 240, 71, 255}));
    EXPECT_EQ(hud_rules::ping_colour(149), Color_s::white);
}

TEST_F(HudFixture, PingTextOnline)
{
    links->online = true;
    links->frames = 75;
    links->pingStep = 5;
    draw_frame();
    // With a step of 5 the mean over frames 30 to 59 is 5 x 44.5 = 222.5, cut to 222, which lies
    // in the yellow range from 150 up to 240.
    EXPECT_EQ(view->ping, 222u);
    EXPECT_EQ(hud().node("ping_text")->text.view_or_empty(), "222 ms");
    EXPECT_EQ(*hud().node("ping_text")->colorOverride, (Color_s{240, 240, 71, 255}));
    links->online = false;
    draw_frame();
    EXPECT_FALSE(hud().node("ping_text")->visible);
    EXPECT_TRUE(view->pingTime.is_null());
}

TEST_F(HudFixture, TutorialsAndBonusDescription)
{
    // Legacy controls swap in the legacy node of the wanted tutorial, so its plain twin has to
    // stay hidden along with the other tutorials.
    links->legacy = true;
    scene.gameFacts.onboardingTutorialMode = OnboardingTutorialModeEnum::pickup;
    scene.gameFacts.bonusDescriptionWanted = true;
    scene.gameFacts.bonusIndex = 1;
    scene.bonusCount = 2;
    draw_frame();
    for (const char* name : {"tuto_pickup", "tuto_special", "tuto_starmove", "tuto_starmove_legacy"})
        EXPECT_FALSE(hud().node(name)->visible) << name;
    EXPECT_TRUE(hud().node("tuto_pickup_legacy")->visible);
    EXPECT_TRUE(hud().node("BONUS_INFO")->visible);
    EXPECT_EQ(hud().node("BONUS_TITLE_LEGACY")->text.view_or_empty(), "bonus 1 for 0");

    scene.gameFacts.bonusIndex = 7;  // outside the bonus array: hidden, no look-up
    draw_frame();
    EXPECT_FALSE(hud().node("BONUS_INFO")->visible);
}

TEST_F(HudFixture, PlayerWonClockRunsWhileTheResultShows)
{
    scene.gameFacts.versusResult = 1;
    draw_frame();
    draw_frame();
    EXPECT_NEAR(hud().node("PLAYER_WON")->cutsceneTime, 2.0f / 60.0f, 1e-6);
    EXPECT_FALSE(hud().node("PLAYER_WON")->selfHandleTiming);
    // A frame drawn at -1 resets the clock. Result 0 is a result too, so the next frame starts at
    // 1/60; without the reset it would read 3/60.
    scene.gameFacts.versusResult = -1;
    draw_frame();
    scene.gameFacts.versusResult = 0;
    draw_frame();
    EXPECT_NEAR(hud().node("PLAYER_WON")->cutsceneTime, 1.0f / 60.0f, 1e-6);  // restarted
}

}  // namespace

/*
 * Checks the path from raw devices to game input: scripted pads and keys are read by
 * input::update(true), then queried as gameplay records, just-pressed actions or displayed
 * prompts. A press counts as new by comparison with the previous tick, so the order and number of
 * update calls in each test matter. Pure pieces, such as stick shaping and the pad state's
 * any-pressed questions, are tested without that machinery. The fixture shares one configuration
 * and one set of scripted devices between its helpers, and tests change either of them in mid-run
 * to see which answers follow.
 */
#include "platform/input.h"

#include "platform/game_pad_state.h"
#include "platform/online/player_slots.h"
#include "platform/stick_shaping.h"
#include "schema/configuration.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

using com_to_meta_game::PlayerFrameInputs_s;
using K = KeyboardKeyEnum;

namespace {

// Puts a fresh configuration in the global program::config for each test and hands the earlier one
// back afterwards, so bindings and languages changed by a test don't leak into the next.
class Input : public testing::Test {
protected:
    void SetUp() override
    {
        savedConfig = program::config;
        program::config = std::make_shared<Configuration>();
        // The language is fixed because it decides which button confirms: under "ja" select and
        // cancel trade places.
        program::config->currentLanguage = String("en");
        devices = &install_scripted_input();
    }
    void TearDown() override { program::config = savedConfig; }

    // Holds the keys for one polled tick.
    void tick(std::initializer_list<K> keys)
    {
        // The list replaces the keys held before, so a key left out is released and an empty list
        // lets go of the whole keyboard.
        devices->hold(keys);
        input::update(true);
    }

    PlayerFrameInputs_s record_of(int32_t controller) const
    {
        // Starts from a neutral record because get_current_gameplay_inputs adds to what it is
        // given; a reused record would keep the buttons of an earlier controller.
        PlayerFrameInputs_s record;
        input::get_current_gameplay_inputs(controller, record);
        return record;
    }

    std::shared_ptr<Configuration> savedConfig;
    ScriptedInputDevices* devices = nullptr;
};

// Wraps the in-place shaping so that a test can compare a returned pair; x and y are copies, and
// the caller's values stay as they were.
std::pair<float, float> shaped(float x, float y)
{
    platform::shape_stick(x, y);
    return {x, y};
}

}  // namespace

TEST(StickShaping, DeadZoneRampAndSnapping)
{
    const float rad5 = 5.0f * 3.1415927f / 180.0f;
    struct Case {
        float x, y, expectedX, expectedY;
    };
    // The ramp gives 0 at a tilt of 0.5, one half at 0.75, and is already full at 0.95. The pair
    // at 0.95 lies 5 degrees off the horizontal axis, one on each side, and must come out with y
    // at 0. The corner (1, 1) has length 1.414 and is brought back to length 1, hence 0.7071 on
    // each axis.
    for (const Case c : {
             Case{0.5f, 0.0f, 0.0f, 0.0f},                                       // 50 %: centred
             Case{0.75f, 0.0f, 0.5f, 0.0f},                                      // 75 % right: half way
             Case{0.95f * std::cos(rad5), 0.95f * std::sin(rad5), 1.0f, 0.0f},  // snapped onto the axis
             Case{-0.95f * std::cos(rad5), -0.95f * std::sin(rad5), -1.0f, 0.0f},
             Case{0.0f, 1.0f, 0.0f, 1.0f},
             Case{1.0f, 1.0f, 0.70710677f, 0.70710677f},  // the d-pad's diagonal keeps 45 degrees
             Case{0.0f, 0.0f, 0.0f, 0.0f},
         }) {
        const auto [x, y] = shaped(c.x, c.y);
        EXPECT_NEAR(x, c.expectedX, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(y, c.expectedY, 1e-5f) << c.x << ", " << c.y;
    }
}

// A stick at rest shapes to positive zeros whatever the zeros' signs, as the
// shaping's full walk gives them; a stick held off centre within the dead
// zone keeps the sign of its x side (0 times the mirrored direction).
TEST(StickShaping, ZerosKeepTheirSigns)
{
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, std::pair{-0.0f, 0.0f}, std::pair{0.0f, -0.0f},
                              std::pair{-0.0f, -0.0f}}) {
        const auto [shapedX, shapedY] = shaped(x, y);
        EXPECT_EQ(shapedX, 0.0f);
        EXPECT_EQ(shapedY, 0.0f);
        // The sign needs its own check, since -0.0f == 0.0f holds and the equality above would
        // accept either zero.
        EXPECT_FALSE(std::signbit(shapedX)) << x << ", " << y;
        EXPECT_FALSE(std::signbit(shapedY)) << x << ", " << y;
    }
    EXPECT_TRUE(std::signbit(shaped(-0.1f, 0.0f).first));
    EXPECT_FALSE(std::signbit(shaped(0.1f, 0.0f).first));
}

// Each of the ten buttons and each side of the stick counts as a pressed
// button; a stick off centre by a NaN counts only as off centre.
TEST(GamePadState, AnyPressedSeesEveryButtonAndEachSideOfTheStick)
{
    // Pointers to members let the loop press one button at a time on an otherwise neutral pad. The
    // list is kept by hand: a button added to GamePadState_s is not covered until it is added
    // here.
    bool GamePadState_s::*const buttons[] = {&GamePadState_s::a,  &GamePadState_s::b,     &GamePadState_s::x,
                                             &GamePadState_s::y,  &GamePadState_s::lb,    &GamePadState_s::rb,
                                             &GamePadState_s::lt, &GamePadState_s::rt,    &GamePadState_s::start,
                                             &GamePadState_s::back};
    EXPECT_FALSE(GamePadState_s{}.is_any_button_pressed());
    EXPECT_FALSE(GamePadState_s{}.is_any_pressed());
    for (bool GamePadState_s::*button : buttons) {
        GamePadState_s pad;
        pad.*button = true;
        EXPECT_TRUE(pad.is_any_button_pressed());
        EXPECT_TRUE(pad.is_any_pressed());
    }
    for (const auto& [x, y] : {std::pair{0.5f, 0.0f}, std::pair{-0.5f, 0.0f}, std::pair{0.0f, 0.5f},
                              std::pair{0.0f, -0.5f}}) {
        GamePadState_s pad;
        pad.stickX = x;
        pad.stickY = y;
        EXPECT_TRUE(pad.is_any_button_pressed()) << x << ", " << y;
    }
    GamePadState_s nan;
    // A NaN fails every less-than and greater-than comparison but is still unequal to zero, which
    // is how the two questions can give different answers for the same stick.
    nan.stickX = std::nanf("");
    EXPECT_FALSE(nan.is_any_button_pressed());
    EXPECT_TRUE(nan.is_any_pressed());
}

TEST_F(Input, APadStickIsShapedAndTheDpadOverridesIt)
{
    auto& pad = devices->connect(1);
    pad.leftStickX = 0.5f;
    input::update(true);
    EXPECT_EQ(input::get_gameplay_stick(1).x, 0.0f);
    // A tilt of 0.5 falls in the dead zone, so the record equals a default one, angle byte
    // included.
    EXPECT_EQ(record_of(1), PlayerFrameInputs_s{});

    pad.leftStickX = 0.75f;
    input::update(true);
    EXPECT_NEAR(input::get_gameplay_stick(1).x, 0.5f, 1e-5f);
    // 128 is the angle byte for right. At half tilt the stick counts as pushed but not as
    // StickButt, whereas keyboard directions give both.
    EXPECT_EQ(record_of(1).encodedStickAngle, 128);
    EXPECT_TRUE(record_of(1).StickPushed());
    EXPECT_FALSE(record_of(1).StickButt());

    pad.dpadLeft = pad.dpadRight = pad.dpadDown = true;  // left and down win
    input::update(true);
    // The stick still leans right at 0.75, so a negative x shows that the d-pad replaces it and
    // isn't added to it. Left and down together form a diagonal of length 1.
    EXPECT_NEAR(input::get_gameplay_stick(1).x, -0.70710677f, 1e-5f);
    EXPECT_NEAR(input::get_gameplay_stick(1).y, -0.70710677f, 1e-5f);
}

TEST_F(Input, KeyboardDirectionsGiveTheAngleBytes)
{
    struct Case {
        std::initializer_list<K> keys;
        int angle;
    };
    // The byte divides the circle into 256 steps, with left at 0, down at 64, right at 128 and up
    // at 192. Up with right lies midway between the last two, at 160. Up with down gives 64, so
    // down wins over its opposite.
    for (const Case& c : {Case{{K::Up, K::Right}, 160}, Case{{K::Right}, 128}, Case{{K::Up}, 192},
                          Case{{K::Down}, 64}, Case{{K::Left}, 0}, Case{{K::Up, K::Down}, 64}}) {
        tick(c.keys);
        const PlayerFrameInputs_s record = record_of(input::keyboardController);
        EXPECT_EQ(record.encodedStickAngle, c.angle);
        EXPECT_TRUE(record.StickPushed());
        EXPECT_TRUE(record.StickButt());
    }
    tick({K::Up, K::Right});
    // In degrees the angle is counted from right: (160 - 128) * 360 / 256 = 45.
    EXPECT_EQ(record_of(input::keyboardController).StickAngleDegrees(), Fix::from_int(45));
}

TEST_F(Input, IdleDevicesGiveTheNeutralRecord)
{
    devices->connect(0);
    tick({});
    for (int32_t controller = 0; controller < platform::MaxControllers; ++controller)
        EXPECT_EQ(record_of(controller), PlayerFrameInputs_s{}) << controller;
}

TEST_F(Input, ButtonsOfSeveralControllersCombineInOneRecord)
{
    devices->connect(2).a = true;  // jump by default
    tick({K::D});                  // attack by default
    PlayerFrameInputs_s record;
    for (int32_t controller = 0; controller < platform::MaxControllers; ++controller)
        input::get_current_gameplay_inputs(controller, record);
    // Two different buttons set two bits, 1 + 2 = 3, so the second controller's input is merged
    // into the record and doesn't overwrite the first's.
    EXPECT_EQ(record.encodedButtons, 3);
}

TEST_F(Input, AltEnterSwitchesTheScreenModeAndIsNeverSelectOrPause)
{
    tick({K::LeftAlt, K::Enter});
    EXPECT_TRUE(input::is_switch_full_screen_just_pressed());
    // The keys are let go one after the other: both held, then Enter without Alt, then neither.
    // The middle step is the delicate one, because Enter left over from the shortcut must not pass
    // for a new press of select.
    for (auto keys : {std::initializer_list<K>{K::LeftAlt, K::Enter}, {K::Enter}, {}}) {
        tick(keys);
        EXPECT_FALSE(input::is_just_pressed(input::keyboardController, ActionEnum::select));
        EXPECT_FALSE(input::is_just_pressed(input::keyboardController, ActionEnum::pause));
        EXPECT_FALSE(input::is_any_button_just_pressed(true));
    }
    // Enter was up in the tick before, so this is a new press and counts as select again.
    tick({K::Enter});
    EXPECT_TRUE(input::is_just_pressed(input::keyboardController, ActionEnum::select));
    EXPECT_TRUE(input::is_any_button_just_pressed(true));
}

TEST_F(Input, UnpolledTicksOnlyAge)
{
    devices->connect(0).start = true;
    devices->hold({K::Escape});
    // Ticks without polling don't read the devices, so Start and Escape, though already held, stay
    // unseen. The first polled tick then reports them as new presses.
    input::update(false);
    input::update(false);
    EXPECT_FALSE(input::is_just_pressed_on_any_controller(ActionEnum::pause));
    EXPECT_FALSE(input::is_any_button_just_pressed(false));
    input::update(true);
    EXPECT_TRUE(input::is_just_pressed(0, ActionEnum::pause));
    EXPECT_TRUE(input::is_just_pressed(input::keyboardController, ActionEnum::pause));
    input::update(false);  // the held state ages into the previous one
    EXPECT_FALSE(input::is_just_pressed_on_any_controller(ActionEnum::pause));
}

TEST_F(Input, ARawKeyIsJustPressedOnlyFromAnEmptyKeyboard)
{
    tick({K::Q});
    EXPECT_EQ(input::get_raw_keyboard_key_just_pressed(), K::Q);
    tick({K::Q, K::Z});
    // Q was already down in the previous tick, so the keyboard-wide question answers None although
    // Z is new. The question about a single key looks at that key alone and still reports Z.
    EXPECT_EQ(input::get_raw_keyboard_key_just_pressed(), K::None);
    EXPECT_TRUE(input::is_keyboard_key_just_pressed(K::Z));
    tick({});
    EXPECT_EQ(input::get_raw_keyboard_key_just_pressed(), K::None);
}

TEST_F(Input, AControllerRemovedIsJustDisconnectedForOneTick)
{
    devices->connect(3);
    input::update(true);
    EXPECT_TRUE(input::is_controller_connected(3));
    // An entry reset to its default stands for an unplugged pad. The next update sees connected
    // before and disconnected now; the one after sees disconnected twice, which ends the event.
    devices->pads[3] = {};
    input::update(true);
    EXPECT_TRUE(input::is_controller_just_disconnected(3));
    input::update(true);
    EXPECT_FALSE(input::is_controller_just_disconnected(3));
    // The keyboard counts as connected without any connect call.
    EXPECT_TRUE(input::is_controller_connected(input::keyboardController));
    EXPECT_FALSE(input::is_controller_just_disconnected(input::keyboardController));
}

TEST_F(Input, JapaneseStyleSwapsTheConfirmButtonAndItsPrompt)
{
    program::config->gamePadDisplayType = GamePadDisplayTypeEnum::Playstation4;
    program::config->currentLanguage = String("ja");
    auto& pad = devices->connect(0);
    pad.b = true;
    input::update(true);
    EXPECT_TRUE(input::is_just_pressed(0, ActionEnum::select));
    EXPECT_FALSE(input::is_pressed(0, ActionEnum::cancel));
    EXPECT_EQ(input::get_displayed_icon(0, ActionEnum::select, ButtonDisplayEnum::normal).button,
              GamePadButtonEnum::B_Circle_A_RightButton);

    // No update runs between the two languages: the same polled B turns from select into cancel,
    // so the mapping is looked up when the question is asked and not when the devices are read.
    program::config->currentLanguage = String("en");
    EXPECT_TRUE(input::is_pressed(0, ActionEnum::cancel));
    EXPECT_EQ(input::get_displayed_icon(0, ActionEnum::select, ButtonDisplayEnum::normal).button,
              GamePadButtonEnum::A_Cross_B_DownButton);
}

TEST_F(Input, PromptsFollowTheLastDeviceUsedUnlessForced)
{
    tick({K::Space});
    using D = ButtonDisplayEnum;
    // Space made the keyboard the last device used, so controller 1, which isn't even connected
    // yet, is shown keys.
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::cancel, D::normal).key, K::Escape);
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::tabLeft, D::normal).key, K::F3);
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::jump, D::normal).key, K::Space);
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::jump, D::forceButton).button, GamePadButtonEnum::A_Cross_B_DownButton);
    // Controller 4 gets a key even when a button is forced, unlike controller 1 above.
    EXPECT_EQ(input::get_displayed_icon(4, ActionEnum::jump, D::forceButton).key, K::Space);
    // Pause has no picture to show here, and the result is the empty icon.
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::pause, D::normal), input::DisplayedButtonIcon_s{});

    // Without the release, Space would still be held in the tick meant to make the pad the last
    // device used.
    devices->keys.clear();
    devices->connect(1).x = true;
    input::update(true);
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::option1, D::normal).button, GamePadButtonEnum::X_Square_Y_LeftButton);
    EXPECT_EQ(input::get_displayed_icon(1, ActionEnum::option1, D::forceKeyboard).key, K::F1);
}

// Offline, the main local player is the first slot, which has no controller
// before anyone joins: its prompts show pad 0's bindings.
TEST_F(Input, PromptsOfTheMainPlayerWithoutAControllerShowPadZero)
{
    ASSERT_EQ(online::get_main_local_player_controller_id(), -1);
    // Jump is moved off its default button so that the prompt can be told apart from a plain
    // default; a lookup that ignored pad 0's bindings would show A_Cross_B_DownButton.
    program::config->gamePadConfigArray[0]->jump = GamePadButtonEnum::Y_Triangle_X_UpButton;
    EXPECT_EQ(input::get_displayed_icon(-1, ActionEnum::jump, ButtonDisplayEnum::forceButton).button,
              GamePadButtonEnum::Y_Triangle_X_UpButton);
}

TEST_F(Input, RestrictedAnyButtonIsDecidedByTheFirstNewPadButton)
{
    auto& pad = devices->connect(0);
    pad.leftShoulder = true;
    devices->connect(1).a = true;
    input::update(true);
    // Passing true restricts the buttons that count. A on pad 1 would qualify, but the search
    // stops at the first new button it meets, the shoulder on pad 0, and that one is refused.
    EXPECT_FALSE(input::is_any_button_just_pressed(true));  // pad 0's shoulder decides alone
    EXPECT_TRUE(input::is_any_button_just_pressed(false));
    // Clears the new presses of controller 1, so its A no longer counts as just pressed even
    // though no update has run since.
    input::reset_just_pressed(1);
    EXPECT_FALSE(input::is_raw_button_just_pressed(1, GamePadButtonEnum::A_Cross_B_DownButton));
}

TEST_F(Input, HotKeysNeedTheirModifier)
{
    // Control goes down a tick earlier, which leaves F8 as the one new key in the tick that is
    // checked.
    tick({K::LeftControl});
    tick({K::LeftControl, K::F8});
    EXPECT_TRUE(input::is_create_game_dump_just_pressed());
    EXPECT_FALSE(input::is_show_console_just_pressed());
    tick({K::F6});
    EXPECT_FALSE(input::is_show_console_just_pressed());
}

TEST(ButtonSprites, TheDisplayTypeChoosesTheFaceSet)
{
    test_support::install_asset_record_model();
    InstalledRootContent root;
    auto& g = *root.globals;
    // Each sprite that a case expects gets a path of its own, so the path returned tells which
    // record was chosen.
    g.guiButton_xb_Start.set_Path(String("GUI/xb_start"));
    g.guiButton_ns_A.set_Path(String("GUI/ns_a"));
    g.guiButton_ps_Circle.set_Path(String("GUI/ps_circle"));
    using B = GamePadButtonEnum;
    struct Case {
        GamePadDisplayTypeEnum display;
        B button;
        const char* path;
    };
    // The same right-hand face button leads to guiButton_ns_A on Switch and to guiButton_ps_Circle
    // on Playstation4. The cases that expect an empty path, B::none among them, also require a
    // sprite that can still be asked for its path.
    for (const Case& c : {Case{GamePadDisplayTypeEnum::XboxOne, B::Menu_Options_Plus, "GUI/xb_start"},
                          Case{GamePadDisplayTypeEnum::Switch, B::B_Circle_A_RightButton, "GUI/ns_a"},
                          Case{GamePadDisplayTypeEnum::Playstation4, B::B_Circle_A_RightButton, "GUI/ps_circle"},
                          Case{GamePadDisplayTypeEnum::XboxOne, B::ChangeView_TouchPad_Minus, ""},
                          Case{GamePadDisplayTypeEnum::Switch, B::Up, ""}, Case{GamePadDisplayTypeEnum::XboxOne, B::none, ""}}) {
        program::config->gamePadDisplayType = c.display;
        EXPECT_EQ(input::get_button_sprite(c.button).Path(), c.path) << static_cast<int>(c.button);
    }
}

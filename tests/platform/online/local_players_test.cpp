/*
 * Drives the handling of local players with scripted pads and keys, from the assignment of
 * controllers to the inputs, control options and player-one controller that follow from it.
 * Players take slots in the order in which their controllers are assigned, whatever the
 * controllers' numbers. A change to the scripted devices counts only once input::update has read
 * it, so the tests change devices, update, and then collect or query.
 */
#include "platform/online/local_players.h"

#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/main_text.h"
#include "schema/configuration.h"
#include "support/scripted_input_devices.h"

#include <gtest/gtest.h>

using com_to_meta_game::PlayerFrameInputs_s;
using K = KeyboardKeyEnum;

namespace {

// The configuration is global to the program, so each test gets a fresh one and the previous one
// is put back afterwards; settings changed by one test do not reach the next.
class LocalPlayers : public testing::Test {
protected:
    void SetUp() override
    {
        savedConfig = program::config;
        program::config = std::make_shared<Configuration>();
        devices = &install_scripted_input();
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
    }
    void TearDown() override { program::config = savedConfig; }

    std::shared_ptr<Configuration> savedConfig;
    ScriptedInputDevices* devices = nullptr;
};

PlayerFrameInputs_s record(uint8_t angle, uint8_t buttons)
{
    return PlayerFrameInputs_s{angle, buttons};
}

}  // namespace

// With a single player the assigned controller does not limit the input: the player has controller
// 0, yet bit 1 comes from pad 2 and bit 2 from the D key, together 3.
TEST_F(LocalPlayers, OneLocalPlayerTakesTheButtonsOfEveryController)
{
    online::assign_controller_to_new_local_player(0);
    devices->connect(2).a = true;
    devices->hold({K::D});
    input::update(true);
    online::LocalFrameInputs inputs;
    // Stale values in a slot without a player, to show that collecting clears them.
    inputs[3] = record(9, 9);
    online::collect_local_inputs(inputs);
    EXPECT_EQ(inputs[0], record(0, 3));
    EXPECT_EQ(inputs[3], PlayerFrameInputs_s{});
}

TEST_F(LocalPlayers, APadAndTheKeyboardPlayTwoPlayersTickByTickUntilThePadIsUnplugged)
{
    online::assign_controller_to_new_local_player(2);
    online::assign_controller_to_new_local_player(input::keyboardController);
    constexpr int unplugTick = 150;
    // The periods 7 and 3 for the pad, 5 and 11 for the keyboard, share no factor, so buttons and
    // directions occur both alone and together.
    for (int tick = 0; tick < 300; ++tick) {
        if (tick < unplugTick) {
            auto& pad = devices->connect(2);
            pad.a = tick % 7 == 0;
            pad.leftStickX = tick % 3 == 0 ? 1.0f : 0.0f;
        } else {
            devices->pads[2] = {};
        }
        devices->keys.clear();
        if (tick % 5 == 0) devices->keys.push_back(K::D);
        if (tick % 11 < 3) devices->keys.push_back(K::Up);
        input::update(true);

        online::LocalFrameInputs inputs;
        online::collect_local_inputs(inputs);

        PlayerFrameInputs_s pad;
        if (tick < unplugTick) {
            if (tick % 7 == 0) pad.encodedButtons |= 1;
            // A direction brings an angle and the bits 32 and 64, and record replaces the whole
            // value, so the button bit is set first and carried over. Tick 0 gives angle 128 with
            // 97, tick 3 gives 128 with 96, tick 7 gives angle 0 with 1.
            if (tick % 3 == 0) pad = record(128, static_cast<uint8_t>(pad.encodedButtons | 32 | 64));
        }
        PlayerFrameInputs_s keyboard;
        if (tick % 5 == 0) keyboard.encodedButtons |= 2;
        if (tick % 11 < 3) keyboard = record(192, static_cast<uint8_t>(keyboard.encodedButtons | 32 | 64));

        ASSERT_EQ(inputs[0], pad) << "tick " << tick;
        ASSERT_EQ(inputs[1], keyboard) << "tick " << tick;
        ASSERT_EQ(inputs[2], PlayerFrameInputs_s{}) << "tick " << tick;
        // The loss is reported at tick 150 alone, not for as long as the pad stays away.
        ASSERT_EQ(online::local_controller_lost(), tick == unplugTick) << "tick " << tick;
    }
}

TEST_F(LocalPlayers, ControlOptionsGoFromTheSettingsToTheSlotsAndTheMetaGameState)
{
    online::assign_controller_to_new_local_player(input::keyboardController);
    online::assign_controller_to_new_local_player(1);
    program::config->keyboardConfig->ctrlOptionLegacyMode = true;
    program::config->gamePadConfigArray[1]->ctrlOptionBackAttackWithBackX = false;
    online::copy_control_options();
    EXPECT_TRUE(online::get_user_data(0)->ctrlOptionLegacyMode);
    EXPECT_FALSE(online::get_user_data(1)->ctrlOptionBackAttackWithBackX);
    const auto& players = online::GlobalState()->playerArray;
    EXPECT_TRUE(players[0].ctrlOptionLegacyMode);
    // The keyboard's player keeps this option: switching it off for pad 1 affects slot 1 alone.
    EXPECT_TRUE(players[0].ctrlOptionBackAttackWithBackX);
    EXPECT_FALSE(players[1].ctrlOptionBackAttackWithBackX);
    EXPECT_FALSE(players[2].ctrlOptionBackAttackWithJumpX);  // no player there
}

TEST_F(LocalPlayers, PlayerOnesControllerIsTheKeyboardAfterAKeyPressElseSlotZeros)
{
    // A button on an unassigned pad does not make that pad player one's controller.
    devices->connect(1).x = true;
    input::update(true);
    EXPECT_EQ(main_::get_Player1ControllerId(), 0);  // nobody in slot 0
    online::assign_controller_to_new_local_player(3);
    EXPECT_EQ(main_::get_Player1ControllerId(), 3);
    devices->hold({K::A});
    input::update(true);
    EXPECT_EQ(main_::get_Player1ControllerId(), input::keyboardController);
}

/*
 * Drives SDL's virtual joysticks and hand-pushed key events through SdlInputDevices and checks the
 * pad states, pad indexes and pressed keys that come out. Each test sets raw values on a joystick
 * or queues events, calls refresh(), and only then reads pad() or append_pressed_keys(), since the
 * readers show the state as of the last refresh. The tests that touch devices run in a fresh
 * process because SDL's joystick list and event queue are global to a process. The last test needs
 * neither, as it checks only the key table.
 */
#include "platform/sdl_input_devices.h"

#include "platform/input.h"
#include "platform/stick_shaping.h"
#include "schema/keyboard_key_enum.h"
#include "support/fresh_process.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform_strict::FrameworkPadState;
using platform_strict::SdlInputDevices;

namespace {

// A virtual game controller (no hardware needed); its joystick drives it.
SDL_Joystick* attach_virtual_pad()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Attaching gives a device index, or a negative number on failure. The set calls need an
    // opened joystick, so the handle is returned open and a null tells the test to stop with
    // SDL_GetError().
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    return device < 0 ? nullptr : SDL_JoystickOpen(device);
}

// SDL_PushEvent copies the event into the queue but leaves SDL's own keyboard state alone, so
// these keys are seen only by code that reads events. Only the keycode is filled in; the scancode
// stays 0.
void push_key(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

std::vector<int32_t> keys_of(const SdlInputDevices& devices)
{
    std::vector<int32_t> keys;
    devices.append_pressed_keys(keys);
    return keys;
}

}  // namespace

TEST(SdlInputDevices, AVirtualPadReadsAsPadZeroWithItsStickButtonsTriggersAndDpad)
{
    run_in_fresh_process([] {
        // Built before the pad is attached: the test body makes no SDL_Init call of its own, and a
        // virtual pad needs the joystick subsystem running.
        SdlInputDevices devices;
        SDL_Joystick* joystick = attach_virtual_pad();
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 24575);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
        // A virtual trigger's full-range axis covers the trigger's travel.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -30000);
        // The axis runs from -32768 to 32767, so -25000 is 7768 / 65535 = 0.1185 of the travel,
        // just over the threshold of 30 / 255 = 0.1176. The left trigger's -30000 is 2768 / 65535
        // = 0.042.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -25000);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
        devices.refresh();

        const FrameworkPadState pad = devices.pad(0);
        EXPECT_TRUE(pad.isConnected);
        // 24575 / 32767 = 0.74999, hence the tolerance. SDL's Y axis grows downwards, so the
        // -32768 above must come out as exactly +1.
        EXPECT_NEAR(pad.leftStickX, 0.75f, 1e-4f);
        EXPECT_EQ(pad.leftStickY, 1.0f);
        EXPECT_TRUE(pad.a);
        EXPECT_FALSE(pad.b);
        EXPECT_FALSE(pad.leftTrigger);  // below 30 / 255 of the travel
        EXPECT_TRUE(pad.rightTrigger);
        EXPECT_TRUE(pad.dpadLeft);
        EXPECT_FALSE(devices.pad(1).isConnected);
        // The pad's index is also given to SDL as its player index. Without that the lookup finds
        // no controller and the outer call gives -1.
        EXPECT_EQ(SDL_GameControllerGetPlayerIndex(SDL_GameControllerFromPlayerIndex(0)), 0);

        float x = 0.75f, y = 0.0f;  // the shaped 75 % of the virtual pad's axis
        // Y goes back to the centre so that the shaping sees a push along X alone.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
        devices.refresh();
        x = devices.pad(0).leftStickX;
        platform::shape_stick(x, y);
        EXPECT_NEAR(x, 0.5f, 1e-3f);
        EXPECT_EQ(y, 0.0f);
    });
}

TEST(SdlInputDevices, APadFollowsItsChangesAcrossRefreshesAndAfterALongPause)
{
    run_in_fresh_process([] {
        SdlInputDevices devices;
        SDL_Joystick* joystick = attach_virtual_pad();
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        devices.refresh();
        ASSERT_TRUE(devices.pad(0).a);

        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        devices.refresh();
        FrameworkPadState pad = devices.pad(0);
        EXPECT_FALSE(pad.a);
        EXPECT_TRUE(pad.dpadDown);
        EXPECT_TRUE(pad.leftTrigger);
        EXPECT_EQ(pad.leftStickX, -1.0f);

        // A window that lost focus keeps pumping events while the input
        // layer reads nothing: the pile of changes still ends where the pad is.
        for (int frame = 0; frame < 700; ++frame) {
            // Frame 699, the last, is odd, so the run ends with Y released and the stick at 0. A
            // reader that stopped partway through the queued changes could be left with Y down or
            // the stick at 1.
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, frame % 2 == 0 ? 1 : 0);
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, frame % 2 == 0 ? 32767 : 0);
            SDL_PumpEvents();
        }
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
        devices.refresh();
        pad = devices.pad(0);
        EXPECT_FALSE(pad.y);
        EXPECT_FALSE(pad.dpadDown);
        EXPECT_EQ(pad.leftStickX, 0.0f);
        // The trigger last moved before the 700 frames, so it must keep its value without a new
        // event.
        EXPECT_TRUE(pad.leftTrigger);
    });
}

TEST(SdlInputDevices, ARemovedPadFreesItsIndexForTheNextOne)
{
    run_in_fresh_process([] {
        SdlInputDevices devices;
        SDL_Joystick* first = attach_virtual_pad();
        SDL_Joystick* second = attach_virtual_pad();
        ASSERT_NE(second, nullptr) << SDL_GetError();
        devices.refresh();
        EXPECT_TRUE(devices.pad(0).isConnected);
        EXPECT_TRUE(devices.pad(1).isConnected);

        // The instance id is taken before the handle is closed. Device indexes shift as pads go,
        // so the pad to detach is searched for by this id, which no other device shares.
        const SDL_JoystickID firstId = SDL_JoystickInstanceID(first);
        SDL_JoystickClose(first);
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_JoystickGetDeviceInstanceID(device) == firstId) SDL_JoystickDetachVirtual(device);
        devices.refresh();
        EXPECT_FALSE(devices.pad(0).isConnected);
        // The second pad keeps index 1 instead of moving down to the free 0, so a player's pad
        // does not change number when another is unplugged.
        EXPECT_TRUE(devices.pad(1).isConnected);

        ASSERT_NE(attach_virtual_pad(), nullptr);
        devices.refresh();
        EXPECT_TRUE(devices.pad(0).isConnected);
    });
}

TEST(SdlInputDevices, AFifthPadWaitsAndTakesTheFirstIndexFreed)
{
    run_in_fresh_process([] {
        SdlInputDevices devices;
        std::vector<SDL_Joystick*> joysticks;
        for (int i = 0; i < 5; ++i) joysticks.push_back(attach_virtual_pad());
        ASSERT_NE(joysticks.back(), nullptr) << SDL_GetError();
        devices.refresh();
        for (int32_t index = 0; index < 4; ++index) EXPECT_TRUE(devices.pad(index).isConnected) << index;
        devices.refresh();  // nothing came or went: the fifth still waits

        const SDL_JoystickID firstId = SDL_JoystickInstanceID(joysticks[0]);
        // Only the fifth pad holds B, so reading B at index 0 later shows which pad took the
        // place.
        SDL_JoystickSetVirtualButton(joysticks[4], SDL_CONTROLLER_BUTTON_B, 1);
        SDL_JoystickClose(joysticks[0]);
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_JoystickGetDeviceInstanceID(device) == firstId) SDL_JoystickDetachVirtual(device);
        devices.refresh();
        ASSERT_TRUE(devices.pad(0).isConnected) << "the waiting pad took the freed index";
        EXPECT_TRUE(devices.pad(0).b);
    });
}

TEST(SdlInputDevices, KeyEventsAreReadByTheKeysLabel)
{
    run_in_fresh_process([] {
        SdlInputDevices devices;
        push_key(SDL_KEYDOWN, SDLK_RETURN);
        push_key(SDL_KEYDOWN, SDLK_a);
        push_key(SDL_KEYDOWN, SDLK_MUTE);  // a key without a counterpart
        devices.refresh();
        // Mute adds no entry, not even a None, so just the two known keys are listed.
        EXPECT_EQ(keys_of(devices), (std::vector<int32_t>{static_cast<int32_t>(KeyboardKeyEnum::Enter),
                                                          static_cast<int32_t>(KeyboardKeyEnum::A)}));
        push_key(SDL_KEYUP, SDLK_RETURN);
        devices.refresh();
        // A had no new event since the first refresh: a key stays pressed until its own key-up
        // arrives.
        EXPECT_EQ(keys_of(devices), (std::vector<int32_t>{static_cast<int32_t>(KeyboardKeyEnum::A)}));
    });
}

TEST(SdlInputDevices, LabelsMapToTheFrameworksKeys)
{
    using K = KeyboardKeyEnum;
    // The keypad's Enter shares K::Enter with the main one, while keypad digits stay apart from
    // the top row: 7 is D7 but keypad 5 is NumPad5. A keycode without a counterpart gives None.
    const std::pair<SDL_Keycode, K> cases[] = {
        {SDLK_z, K::Z},          {SDLK_7, K::D7},         {SDLK_F9, K::F9},        {SDLK_F20, K::F20},
        {SDLK_KP_ENTER, K::Enter}, {SDLK_BACKSPACE, K::Back}, {SDLK_RALT, K::RightAlt}, {SDLK_KP_0, K::NumPad0},
        {SDLK_KP_5, K::NumPad5}, {SDLK_SLASH, K::OemQuestion}, {SDLK_UNKNOWN, K::None},
    };
    for (const auto& [sdl, key] : cases)
        EXPECT_EQ(platform_strict::keyboard_key_from_sdl(sdl), static_cast<int32_t>(key)) << sdl;
}

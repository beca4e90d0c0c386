#include "framework/framework_gamepad.h"

#include "core/exceptions.h"
#include "support/fresh_process.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct VirtualPad {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    bool refuse = false;
};

int record_rumble(void* userdata, Uint16 low, Uint16 high)
{
    auto* pad = static_cast<VirtualPad*>(userdata);
    if (pad->refuse) return SDL_SetError("motor jammed");
    pad->rumbles.emplace_back(low, high);
    return 0;
}

// A virtual game controller (no hardware needed) opened as pad `index`, as the
// input layer opens real ones.
SDL_GameController* attach_virtual_pad(VirtualPad& pad, int index)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = &pad;
    desc.Rumble = record_rumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return nullptr;
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (controller) SDL_GameControllerSetPlayerIndex(controller, index);
    return controller;
}

}  // namespace

TEST(SdlGamePadVibration, DrivesTheControllerOfThePadWithTheLowFrequencyMotorOnTheLeft)
{
    run_in_fresh_process([] {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        VirtualPad pad;
        ASSERT_NE(attach_virtual_pad(pad, 1), nullptr) << SDL_GetError();

        EXPECT_TRUE(fna::sdl_gamepad_vibration(1, 1.0f, 0.5f));
        EXPECT_TRUE(fna::sdl_gamepad_vibration(1, std::numeric_limits<float>::quiet_NaN(), -1.0f));
        EXPECT_FALSE(fna::sdl_gamepad_vibration(3, 1.0f, 1.0f));  // no controller on pad 3
        EXPECT_EQ(pad.rumbles, (std::vector<std::pair<Uint16, Uint16>>{{65535, 32767}, {0, 0}}));

        pad.refuse = true;
        try {
            fna::sdl_gamepad_vibration(1, 0.25f, 0.25f);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "motor jammed");
        }
        SDL_Quit();
    });
}

// An idle pad is stopped every tick and its repeated stops are skipped: a
// stop after a rumble must still reach the pad (SDL itself passes a
// controller only the changes).
TEST(SdlGamePadVibration, AStopAfterAStopIsNotSentAgain)
{
    run_in_fresh_process([] {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        VirtualPad pad;
        ASSERT_NE(attach_virtual_pad(pad, 2), nullptr) << SDL_GetError();
        for (const float force : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f}) {
            EXPECT_TRUE(fna::sdl_gamepad_vibration(2, force, force));
        }
        EXPECT_EQ(pad.rumbles, (std::vector<std::pair<Uint16, Uint16>>{{65535, 65535}, {0, 0}, {65535, 65535}}));
        EXPECT_FALSE(fna::sdl_gamepad_vibration(3, 0.0f, 0.0f));  // no controller on pad 3
        EXPECT_FALSE(fna::sdl_gamepad_vibration(3, 0.0f, 0.0f));
        SDL_Quit();
    });
}

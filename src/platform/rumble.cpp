/*
 * Queues motor entries and, on each update(), turns them into one vibration strength per pad and
 * motor. Playing a rumble only adds to a shared list; the pads feel it once update() has aged the
 * entries and rebuilt the force table. That table holds raw mixed values: clamping and the pad's
 * setting apply only on the way out.
 */
#include "platform/rumble.h"

#include "framework/gamepad_vibration.h"
#include "schema/configuration.h"

#include <cmath>

namespace rumble {

std::function<int32_t(int32_t playerIndex)> padOfLocalPlayerHandler = [](int32_t) { return -1; };

namespace {

using ShapeEnum = ControllerRumbleData::Rumble::ShapeEnum;

ListOfStruct<Rumble_s> rumbleList;
float forces[2][padCount] = {};

// With duration 3, t runs 2/3, 1/3, 0, so rampUp gives 1/3, 2/3, 1. update() drops entries without
// ticks left before calling this, so a duration of 0 never divides here.
float envelope(ShapeEnum shape, int32_t ticksLeft, int32_t duration)
{
    const float t = static_cast<float>(ticksLeft) / static_cast<float>(duration);
    switch (shape) {
        case ShapeEnum::rampUp: return 1.0f - t;
        case ShapeEnum::rampDown: return t;
        case ShapeEnum::rampUpDown: return 1.0f - std::fabs(2.0f * t - 1.0f);
        default: return 1.0f;
    }
}

int32_t rumble_amount(int32_t pad)
{
    if (!program::config || pad >= program::config->gamePadConfigArray.Length()) return 100;
    const auto& padSettings = program::config->gamePadConfigArray[pad];
    return padSettings ? padSettings->rumbleAmount : 100;
}

float clamp_force(float force)
{
    if (!(force > 0.0f)) return 0.0f;  // NaN too
    return force > 1.0f ? 1.0f : force;
}

}  // namespace

const ListOfStruct<Rumble_s>& rumble_list()
{
    return rumbleList;
}

float force(int32_t rotor, int32_t pad)
{
    return forces[rotor][pad];
}

void internal_play_rumble(int32_t playerIndex, const ControllerRumbleData& data)
{
    const int32_t pad = padOfLocalPlayerHandler(playerIndex);
    // update() indexes the force table with the stored pad unchecked, so the range must be
    // enforced here.
    if (pad < 0 || pad >= padCount || !data.defaultRumble) return;
    const ControllerRumbleData::Rumble& motors = *data.defaultRumble;
    rumbleList.add({pad, 0, motors.fatIntensity, motors.fatShape, motors.fatDuration, motors.fatDuration});
    rumbleList.add({pad, 1, motors.thinIntensity, motors.thinShape, motors.thinDuration, motors.thinDuration});
}

void play_rumble_for_player(int32_t playerIndex, const ControllerRumbleData& data)
{
    internal_play_rumble(playerIndex, data);
}

void play_rumble_globally(const ControllerRumbleData& data)
{
    for (int32_t playerIndex = 0; playerIndex < padCount; ++playerIndex) internal_play_rumble(playerIndex, data);
}

void update()
{
    // Starting from zero lets a force fall again; the maximum below would otherwise keep old
    // peaks.
    for (auto& motor : forces)
        for (float& padForce : motor) padForce = 0.0f;
    for (auto entries = rumbleList.Iterator(); entries.MoveNext();) {
        Rumble_s& entry = rumbleList.Array()[entries.Index()];
        if (entry.timer-- <= 0) {
            entries.remove();
            continue;
        }
        const float value = envelope(entry.shape, entry.timer, entry.duration) * entry.intensity;
        float& current = forces[entry.rotor][entry.controllerId];
        if (value > current) current = value;  // the strongest wins; NaN never does
    }
    // Pads without entries are driven too, with 0, which stops a motor once its last entry is
    // gone.
    for (int32_t pad = 0; pad < padCount; ++pad) set_gamepad_vibration(pad, forces[0][pad], forces[1][pad]);
}

void set_gamepad_vibration(int32_t pad, float fat, float thin)
{
    // Scaling follows the clamp: force 1.5 at amount 50 gives 0.5, not 0.75.
    const float amount = static_cast<float>(rumble_amount(pad)) / 100.0f;
    platform::set_gamepad_vibration(pad, clamp_force(fat) * amount, clamp_force(thin) * amount);
}

void reset()
{
    for (int32_t pad = 0; pad < padCount; ++pad) set_gamepad_vibration(pad, 0.0f, 0.0f);
}

}  // namespace rumble

#pragma once
// rumble: the controller-rumble mixer. Feedbacks queue rumbles (both motors
// of a ControllerRumbleData) for a player or for every player; once per logic
// tick update() ages every queued entry, mixes them into one force per pad and
// motor (the strongest entry wins, never the sum), scales by the pad's rumble
// setting and drives the pads (gamepad_vibration.h).
//
// An entry of duration n vibrates on n consecutive ticks, shaped by its
// envelope (t = ticks left after this one, d = duration): normal 1, rampUp
// 1 - t/d, rampDown t/d, rampUpDown 1 - |2t/d - 1|; it is removed on the next
// tick. Forces are clamped to [0, 1] before scaling; NaN and negative
// intensities count as 0.
//
// The pad's rumble setting is its record's rumbleAmount in the settings
// (program::config; 100 % without one). The player's pad comes from
// padOfLocalPlayerHandler, which the program points at the online session's
// slots: the slot's pad when the slot plays on this machine, else -1 (by
// default no player has one).
//
// Cost: the entry list keeps its storage; update allocates nothing.
// Threads: main thread only.

#include "core/list_of_struct.h"
#include "schema/feedback_data.h"

#include <cstdint>
#include <functional>

namespace rumble {

struct Rumble_s {
    int32_t controllerId = 0;  // pad 0 to 3
    int32_t rotor = 0;         // 0 fat, 1 thin
    float intensity = 0;
    ControllerRumbleData::Rumble::ShapeEnum shape = ControllerRumbleData::Rumble::ShapeEnum::normal;
    int32_t timer = 0;  // ticks left
    int32_t duration = 0;
};

inline constexpr int32_t padCount = 4;

extern std::function<int32_t(int32_t playerIndex)> padOfLocalPlayerHandler;

// The active entries, in the order they were queued.
const ListOfStruct<Rumble_s>& rumble_list();
// This tick's force of a motor (0 fat, 1 thin) of a pad, before scaling.
float force(int32_t rotor, int32_t pad);

// Queues both motors for the pad of the player slot; nothing unless the slot
// is local with a pad 0 to 3.
void internal_play_rumble(int32_t playerIndex, const ControllerRumbleData& data);
void play_rumble_for_player(int32_t playerIndex, const ControllerRumbleData& data);
// For the player slots 0, 1, 2 and 3 in that order.
void play_rumble_globally(const ControllerRumbleData& data);
void update();
void set_gamepad_vibration(int32_t pad, float fat, float thin);
// Stops every pad for now; the queued entries stay and drive the pads again
// at the next update.
void reset();

}  // namespace rumble

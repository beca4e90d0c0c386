#pragma once
// The engine's offline render entry: the caller, not a device or the wall
// clock, drives the mixer, so tests hear exactly what a number of samples
// holds. take_clock closes the device if one is open and starts a fresh
// mixer at offlineRate; from then on only render advances the engine's
// sound, until native_wwise_destroy.
//
// The engine's silent mode renders through the same entry on the wall clock.
//
// Threads: the thread that calls the engine's update, one at a time.

#include "sound_engine/wwise_native.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Wwise::offline {

inline constexpr uint32_t offlineRate = 48000;

void take_clock();
// Renders stereo.size() / 2 frames (interleaved left, right) and hands the
// notices back to the engine, as a device's render would.
void render(std::span<float> stereo);
// The engine's output rate (the device's, offlineRate after take_clock).
uint32_t output_rate();

struct TimedMusicEvent {
    MusicEvent event;
    int64_t sample = 0;  // since the mixer began
    friend bool operator==(const TimedMusicEvent&, const TimedMusicEvent&) = default;
};
// The last musicLogCapacity music events the mixer produced, oldest first
// (whether or not get_music_event handed them out).
inline constexpr size_t musicLogCapacity = 256;
std::vector<TimedMusicEvent> music_log();

}  // namespace Wwise::offline

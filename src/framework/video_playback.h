#pragma once
// Cut-scene video playback of the platform layer: one video at a time, which
// the video screens start, draw, poll and end. A started video is paused at
// once and resumed by its first draw, so no video time passes before the
// first frame is on screen; each draw shows the player's current frame,
// untinted, stretched over the whole window viewport in one immediate sprite
// batch. Starting a video ends the running one first.
//
// A name that is not a plain video name (video_names.h), or a file that is
// missing, truncated in its headers, not Theora or too large, logs an error
// ("Could not start video " + name + ": " + reason, category "Video") and
// leaves no player: the video counts as finished at once and draws nothing.
//
// The players run on videoClock (steady time unless a test injects its own).
// Main thread only.

#include "framework/framework_video.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace platform {

extern fna::VideoClock videoClock;

void video_start(std::string_view name);
void video_draw();
// True when the play time has reached the duration, the player stopped, or
// no video plays.
bool video_is_finished();
std::chrono::nanoseconds video_get_time();
void video_end();
// The player of the running video, none without one.
std::shared_ptr<const fna::VideoPlayer> video_player();

}  // namespace platform

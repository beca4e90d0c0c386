#pragma once
// program::save_replay: writes the replay being recorded into the save
// folder's "Replays" folder, named by the dump scheme (dump_file_names.h)
// with prefix "replay_" and ending "_<confirmed frames>frames.ReplayData".
// Called with isCrash false whenever a gameplay session is left and with
// true after a crash.
//
// Nothing is written when the setting saveReplays is off, during replay
// playback, when no replay is being recorded, when it has no confirmed frame,
// or when it is the recording saved last: leaving a session and then
// crashing writes it once. A failed write is logged and never raised (the
// crash path calls this too).
//
// The recording comes from replayRecordingHandler, which the program points
// at the online session at start-up (until then nothing is recorded).
//
// Main thread only.

#include "schema/replay_data.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace program {

struct ReplayRecording {
    std::shared_ptr<online::ReplayData> record;  // none when nothing is recorded
    int32_t confirmedFrameCount = 0;
    bool isPlayback = false;
};
extern std::function<ReplayRecording()> replayRecordingHandler;

void save_replay(bool isCrash);

}  // namespace program

/*
 * Asks the handler for the current recording, drops it when the guards find nothing to write, and
 * otherwise serialises it into a newly named file. The record written last is remembered, so the
 * same one is not written twice in a row.
 */
#include "_VuvoViduVer/MetaGame/shell/replay_saving.h"

#include "_VuvoViduVer/MetaGame/shell/dump_file_names.h"
#include "core/exception_type_name.h"
#include "core/utils_log.h"
#include "persistence/serialization_entry_points.h"
#include "framework/data_folders.h"
#include "schema/configuration.h"

#include <filesystem>

namespace program {

std::function<ReplayRecording()> replayRecordingHandler = [] { return ReplayRecording(); };

namespace {

// Held only to be compared: the recording written last.
std::shared_ptr<online::ReplayData> lastSavedReplay;

}  // namespace

void save_replay(bool isCrash)
{
    if (!config || !config->saveReplays) return;
    const ReplayRecording recording = replayRecordingHandler();
    // Records are compared by address, not content: one that has gained frames since its save
    // still counts as saved.
    if (recording.isPlayback || !recording.record || recording.record == lastSavedReplay || recording.confirmedFrameCount < 1)
        return;
    try {
        std::filesystem::create_directories(platform::get_save_file_path("Replays"));
        const std::string path = get_dump_standard_path("Replays/replay_", isCrash,
                                                        "_" + std::to_string(recording.confirmedFrameCount) + "frames.ReplayData");
        reflection::bin_serialize_to_file(path, box(recording.record));
        // Set only once the write has returned, so a later call tries a failed save again. Holding
        // the pointer also keeps its address from being reused by a new recording.
        lastSavedReplay = recording.record;
    } catch (const std::exception& error) {
        utils::log_write_line("Replay", "Could not save the replay: " + utils::exception_type_name(error) + " " + error.what(),
                              utils::LogImportanceEnum::error);
    }
}

}  // namespace program

// libFuzzer target of level scripting: the input is a level asset as a data
// folder carries it (timelines, triggers and scenes naming anything, paths
// and ids that resolve to nothing, keyframes at any time, loops and
// durations beyond range). When it reads, it replaces the sample stage's
// level (keeping the stage's decor) and the game runs 300 frames of it with
// its scripting. A reading error is a documented outcome; a crash, hang,
// sanitizer report or any error out of the frames is a finding.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/sample_stage.h"
#include "fuzz_support.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "persistence/standalone_type_model.h"
#include "schema/level_data.h"
#include "support/cached_assets.h"
#include "support/sample_stage_game.h"

#include <span>

namespace {

constexpr const char* fuzzedLevelPath = "Levels/Fuzzed";
constexpr int32_t frames = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        program::install_serializer_delegates();
        return true;
    }();
    (void)installed;
    Object record;
    if (!fuzz::read_or_refuse(
            [&] { record = StandaloneTypeModel::deserialize(std::span<const uint8_t>(data, size), Object(), type_of<LevelData>()); }))
        return 0;
    const auto level = unbox<std::shared_ptr<LevelData>>(record);
    if (!level) return 0;
    SampleStageGame stage(2, 1);
    LevelState& running = *stage.state->get_ActiveLevelState();
    level->decorDataRef = running.levelDataRef.get()->decorDataRef;
    // As the asset cache does for a level it reads: the lists are built once.
    level->on_root_asset_modified(fuzzedLevelPath);
    test_support::put_asset(fuzzedLevelPath, level);
    running.levelDataRef.set_Path(fuzzedLevelPath);
    running.sceneId = 0;
    level_links::get().update_instance_arrays(running);
    for (int32_t i = 0; i < level->_timelineArray.Length(); ++i)
        if (level->_timelineArray[i]) running.timelineInstanceArray[i].active = level->_timelineArray[i]->defaultActive;
    for (int32_t frame = 0; frame < frames && stage.state->get_ActiveLevelState(); ++frame)
        stage.state->advance_one_frame({}, true);
    test_support::drop_asset<LevelData>(fuzzedLevelPath);
    return 0;
}

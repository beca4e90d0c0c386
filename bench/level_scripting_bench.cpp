// The level's scripting pass on a generated level over the sample stage (four
// players, thirty other fighters): one scene of 20 timelines of 10 keyframes
// (waiting on `count_ennemies`, `check_character_trigger` and an `and` of
// three, so each waits on its first while the enemies live), 10 camera, 10
// custom and 10 character triggers. BM_LevelScripting: one
// LevelState::update_level_scripting an iteration, counting its allocations
// (goal: 0 after the first frame). Reference (BM_LevelScriptingReference):
// the same objects' instance records and the characters' positions read.
// Goal: at most 8x.
// Latest (medians of 3, release build, a load of about 16 on 15 cores):
// 8.5 us with 0 allocations against 1.3 us, 6.6x. No callgrind counts yet.
#include "bench_fixture.h"
#include "gameplay/characters/character.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "schema/commands/flow_commands.h"
#include "schema/level_data.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "support/sample_stage_game.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds one game whose last level runs a generated scene, then times the bare scripting pass on
// it and, for scale, a plain read of the same records. waiting_command and scene make the data,
// ScriptedRun installs it under levelPath and runs a first frame, and run hands the one instance
// to both benchmarks. They therefore share state: the reference reads whatever earlier scripting
// passes left in the level.
constexpr const char* levelPath = "Bench/Levels/Scripted";

template <class T>
std::shared_ptr<T> object(int32_t id)
{
    auto o = std::make_shared<T>();
    o->id = id;
    return o;
}

// Expects k of 0 or more, since a negative remainder would fall to the default case. Each call
// makes new objects, so no two keyframes share a command.
std::shared_ptr<FunctionData> waiting_command(int32_t k)
{
    const auto enemies = [] { return std::make_shared<FunctionData::count_ennemies>(); };
    const auto characters = [] { return std::make_shared<FunctionData::check_character_trigger>(); };
    switch (k % 3) {
    case 0: return enemies();
    case 1: return characters();
    default: {
        auto both = std::make_shared<FunctionData::and_>();
        both->functionArray = Array<std::shared_ptr<FunctionData>>{enemies(), std::make_shared<FunctionData::check_camera_trigger>(),
                                                                   characters()};
        return both;
    }
    }
}

std::shared_ptr<LevelObject::Group> scene()
{
    std::vector<std::shared_ptr<LevelObject>> children;
    for (int32_t t = 0; t < 20; ++t) {
        auto timeline = object<LevelObject::Timeline>(t);
        timeline->frameDuration = 10;
        timeline->defaultActive = true;
        timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>(10);
        for (int32_t k = 0; k < 10; ++k) {
            auto key = std::make_shared<LevelObject::Timeline::Keyframe>();
            key->set_Time(k * 3);
            // Adding t shifts the cycle from one timeline to the next, so the first keyframes
            // differ in kind: timeline 0 starts with count_ennemies, timeline 1 with
            // check_character_trigger and timeline 2 with the and_.
            key->function = waiting_command(t + k);
            timeline->keyframeArray[k] = key;
        }
        children.push_back(timeline);
    }
    // Ids start again at 0 for each kind, so an id is unique only among objects of the same type.
    for (int32_t i = 0; i < 10; ++i) {
        children.push_back(object<LevelObject::CameraTrigger>(i));
        auto custom = object<LevelObject::CustomTrigger>(i);
        custom->condition = std::make_shared<FunctionData::count_ennemies>();
        children.push_back(custom);
        auto character = object<LevelObject::CharacterTrigger>(i);
        character->position = FixVec2(Fix::from_int(200 + i * 4), Fix::One);
        children.push_back(character);
    }
    auto group = std::make_shared<LevelObject::Group>();
    group->set_Name(String("Scene"));
    group->groupType = LevelObject::Group::GroupTypeEnum::scene;
    group->childArray = Array<std::shared_ptr<LevelObject>>::from(children);
    return group;
}

struct ScriptedRun {
    ScriptedRun()
    {
        level = game.state->levelStateList[game.state->levelStateList.Count() - 1];
        const std::shared_ptr<LevelData> stage = level->levelDataRef.get();
        data = std::make_shared<LevelData>();
        data->decorDataRef = stage->decorDataRef;
        data->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene()};
        data->on_root_asset_modified(levelPath);
        // The asset is put in place before the level's reference is pointed at its path. The
        // put_asset in run would come too late for the frame that ends this constructor.
        test_support::put_asset(levelPath, data);
        level->levelDataRef.set_Path(levelPath);
        level->sceneId = 0;
        // Has to come before the loop below, which uses an index into the new data's
        // _timelineArray for timelineInstanceArray as well.
        level_links::get().update_instance_arrays(*level);
        for (int32_t i = 0; i < data->_timelineArray.Length(); ++i)
            level->timelineInstanceArray[i].active = data->_timelineArray[i]->defaultActive;
        frame();  // references resolved, instances made
    }
    void frame()
    {
        // Cleared before every pass, so a scene change noted in one frame cannot carry over into
        // the next.
        game.state->_didGotoNextSceneThisFrame = false;
        level->update_level_scripting();
    }

    // Declared first, so the game exists before the constructor body reads its state and is
    // destroyed after level and data.
    SampleStageGame game{30, 4};
    std::shared_ptr<LevelState> level;
    std::shared_ptr<LevelData> data;
};

ScriptedRun& run()
{
    static ScriptedRun& instance = bench_fixture::kept<ScriptedRun>();
    // Done on every call and not only at construction, so each benchmark starts with this game
    // current and this data under levelPath, whatever ran in between.
    instance.game.make_current();
    test_support::put_asset(levelPath, instance.data);
    return instance;
}

void BM_LevelScripting(benchmark::State& state)
{
    ScriptedRun& r = run();
    uint64_t allocations = 0;
    for (auto _ : state) {
        // A new counter each iteration, read right after the frame, leaves the benchmark loop's
        // own work out of the sum.
        const AllocationCounter counter;
        r.frame();
        allocations += counter.count();
    }
    // kAvgIterations divides the sum by the iterations: 5 allocations over 1,000 frames show as
    // 0.005, so a rare allocation still appears.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelScripting)->Unit(benchmark::kMicrosecond);

void BM_LevelScriptingReference(benchmark::State& state)
{
    ScriptedRun& r = run();
    const LevelData& data = *r.data;
    const LevelState& level = *r.level;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < data._timelineArray.Length(); ++i) {
            const TimelineInstance_s& instance = level.timelineInstanceArray[i];
            sum += instance.time + (instance.active ? 1 : 0) + instance.loopCount;
            for (const auto& key : data._timelineArray[i]->keyframeArray) sum += key->Time() + (key->function ? 1 : 0);
        }
        for (const TriggerInstance_s& each : level.cameraTriggerInstanceArray) sum += each.triggered + each.notActive;
        for (const TriggerInstance_s& each : level.customTriggerInstanceArray) sum += each.triggered + each.notActive;
        for (const TriggerInstance_s& each : level.characterTriggerInstanceArray) sum += each.triggered + each.notActive;
        // Tests every character against every trigger, so this part grows with the product of the
        // two counts. The results go into sum, which DoNotOptimize keeps alive so that the reads
        // are not dropped.
        for (const std::shared_ptr<Character>& character : level.characterList)
            for (const auto& trigger : data._characterTriggerArray)
                sum += trigger->get_Bounds().is_point_inside(character->LevelSpacePosition()) ? 1 : 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LevelScriptingReference)->Unit(benchmark::kMicrosecond);

}  // namespace

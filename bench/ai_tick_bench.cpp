// Thirty goons of the sample stage (tests/support/sample_stage_game.h, four
// players standing in the middle, the goons spawned around them 3 to 12
// units away) thinking, with nothing else of the frame run:
// - BM_AiTick: one frame of the AI per iteration: every goon's controller
//   `update` with the goon acting (targets, token passes, the "AI/Goon" tree:
//   a looping random selector over a token decorator with move-toward and
//   attack, keep-distance and wait, and a small move), then the level's
//   line-of-sight pass (one AI a frame, an ellipse cast). The characters'
//   states never run, so the intents stay intents and the trees keep
//   choosing; reports the allocations per frame;
// - BM_AiTreeWalkReference, the reference: the same thirty instance trees
//   walked with their data, each node's data and instance read.
// Goal: the AI frame at most 20 times the reference.
// Figures (medians of CPU time over 3 repetitions, RelWithDebInfo, a shared
// machine at a load of about 15 on 8 cores): an AI frame 53.3 us with no
// allocation, the reference 22.4 us over the thirty trees' 270 nodes (9 a
// goon; mostly the two casts and the child-array handle of each node): a
// ratio of 2.4, within the goal of 20. Callgrind (`--toggle-collect`
// on `Goons::think`, warm-up frames included): about 450,000 instructions a
// frame, some 15,000 an enemy. The goon's tree has 9 nodes, not the 15 with
// every leaf family that the goal names; a tree of that size is still to be
// written for this run.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/bt_node_instance.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/bt_node_data.h"
#include "support/alloc_counter.h"
#include "support/sample_stage_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t goonCount = 30;

struct Goons {
    SampleStageGame game{0, 4};
    std::vector<std::shared_ptr<Character>> goons;

    Goons()
    {
        LevelState& level = *game.state->get_ActiveLevelState();
        const std::shared_ptr<Character> player = level.characterList[0];
        for (int32_t i = 0; i < goonCount; ++i) {
            const Fix side = i % 2 == 0 ? Fix::from_int(1) : Fix::from_int(-1);
            const FixVec2 point(player->X() + side * Fix::from_int(3 + i % 10), Fix::from_int(1 + i % 4));
            goons.push_back(level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)),
                                            game::level_position_to_world_position(point, Fix()), -1, -1, String(), 0,
                                            -1, Fix::from_int(-1)));
        }
        // Past the first frame's zero intents, into the trees.
        for (int32_t frame = 0; frame < 60; ++frame) think();
    }

    [[gnu::noinline]] void think()
    {
        for (const std::shared_ptr<Character>& goon : goons) {
            game::character = goon;
            goon->controller->update();
        }
        game::character = nullptr;
        game.state->get_ActiveLevelState()->check_one_character_line_of_sight_to_target();
    }
};

void BM_AiTick(benchmark::State& state)
{
    Goons run;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const AllocationCounter counter;
        run.think();
        allocations += counter.count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AiTick);

// Each node's data (its weight) and instance read, children in order.
int32_t walk(const BtNodeData* data, const BtNodeInstance* instance)
{
    if (!data || !instance) return 0;
    int32_t sum = instance->collidingFrames + data->weight.raw;
    const auto* dataChildren = dynamic_cast<const IBtNodeDataChildren*>(data);
    const auto* children = dynamic_cast<const IBtNodeInstanceChildren*>(instance);
    if (!dataChildren || !children) return sum;
    const Array<std::shared_ptr<BtNodeData>> childData = dataChildren->ChildArray();
    const Array<std::shared_ptr<BtNodeInstance>>& childInstances = children->ChildArray();
    if (childData.is_null() || childInstances.is_null()) return sum;
    const int32_t count = std::min(childData.Length(), childInstances.Length());
    for (int32_t i = 0; i < count; ++i) sum += walk(childData[i].get(), childInstances[i].get());
    return sum;
}

int32_t count_nodes(const BtNodeData* data, const BtNodeInstance* instance)
{
    if (!data || !instance) return 0;
    int32_t count = 1;
    const auto* dataChildren = dynamic_cast<const IBtNodeDataChildren*>(data);
    const auto* children = dynamic_cast<const IBtNodeInstanceChildren*>(instance);
    if (!dataChildren || !children || dataChildren->ChildArray().is_null() || children->ChildArray().is_null()) return count;
    const int32_t n = std::min(dataChildren->ChildArray().Length(), children->ChildArray().Length());
    for (int32_t i = 0; i < n; ++i) count += count_nodes(dataChildren->ChildArray()[i].get(), children->ChildArray()[i].get());
    return count;
}

void BM_AiTreeWalkReference(benchmark::State& state)
{
    Goons run;
    std::vector<std::pair<std::shared_ptr<BtNodeData>, const BtNodeInstance*>> trees;
    for (const std::shared_ptr<Character>& goon : run.goons) {
        auto& ai = static_cast<AiCharacterController&>(*goon->controller);
        game::character = goon;  // the tree data is the acting character's
        trees.emplace_back(ai.get_bt_data(AiCharacterController::BtRootEnum::main), ai.btRootMain.get());
    }
    game::character = nullptr;
    int32_t nodes = 0;
    for (const auto& [data, instance] : trees) nodes += count_nodes(data.get(), instance);
    state.counters["nodes"] = nodes;
    for (auto _ : state) {
        int32_t sum = 0;
        for (const auto& [data, instance] : trees) sum += walk(data.get(), instance);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AiTreeWalkReference);

}  // namespace

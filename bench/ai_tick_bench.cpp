// Thirty goons of the sample stage thinking around four standing players,
// nothing else of the frame run. BM_AiTick: one AI frame, every goon's
// controller update acting through a 15-node tree with a leaf of every family
// (`every_leaf_tree` below), then the level's line-of-sight pass. The
// characters' states never run, so the intents stay intents and the trees
// keep choosing (a move-toward never arrives, so the attack after it never
// runs); counter: allocations a frame. Reference (BM_AiTreeWalkReference):
// the thirty instance trees walked with their data. Goal: at most 20x.
// Latest (medians of 3, RelWithDebInfo, gcc 12, a load of about 20 on 8
// cores): 66.6 us, 0 allocations, against 33.2 us over 450 nodes, 2.0x;
// callgrind about 593,000 instructions a frame, 19,800 a goon.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/bt_node_instance.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/bt_node_data.h"
#include "support/cached_assets.h"
#include "support/alloc_counter.h"
#include "support/sample_stage_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t goonCount = 30;

// The goon's tree grown to 15 nodes with a leaf of every family: a looping
// random selector over the attack branch (token decorator, sequence,
// move-toward, attack), keeping a distance and waiting, a check of the
// enemies around followed by stepping away from allies, circling the
// target, getting past it diagonally, walking to a screen corner (the jump
// leaf on foot: the states never run here) and a small move.
using Node = std::shared_ptr<BtNodeData>;

template <class Kind>
std::shared_ptr<Kind> parent(Array<Node> children)
{
    auto made = std::make_shared<Kind>();
    made->set_ChildArray(std::move(children));
    return made;
}

Node every_leaf_tree()
{
    auto token = parent<BtTokenDecorator>(
        {parent<BtSequence>({std::make_shared<BtMoveTowardTarget>(), std::make_shared<BtAttack>()})});
    token->token = AiTokenEnum::goonAttack;
    auto wait = std::make_shared<BtWait>();
    wait->duration = 20;
    wait->durationAddedRandom = 20;
    auto crowded = std::make_shared<BtCheckForOtherCharactersDistance>();
    crowded->distanceX = Fix::from_int(6);
    auto corner = std::make_shared<BtJumpTo>();
    corner->useScreensCornersInsteadOfAiPositions = true;
    corner->walkSpeedFactor = Fix::from_int(1);
    auto root = parent<BtRandomSelector>(
        {token, parent<BtSequence>({std::make_shared<BtKeepDistanceFromTarget>(), wait}),
         parent<BtSequence>({crowded, std::make_shared<BtAvoidAllies>()}), std::make_shared<BtMoveToOtherSideOfTarget>(),
         std::make_shared<BtAvoidTargetDiagonally>(), corner, std::make_shared<BtSmallMove>()});
    root->loop = true;
    return root;
}

struct Goons {
    SampleStageGame game{0, 4};
    std::vector<std::shared_ptr<Character>> goons;

    Goons()
    {
        test_support::put_asset<BtNodeData>(sample_stage::goonTreePath, every_leaf_tree());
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

// The level holding every kind of level object (data_folder/levels_every_object.h),
// read from the folder the data tool writes and played as the program plays
// a level (its scripting installed, up to four players on the scripted inputs,
// quiet steps): over 600 frames no error is logged, every kind shows, and a
// copy of the start stepped on a second thread gives the same hash every
// frame and an equal state at the end.
#include "data_folder/levels_every_object.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t frames = 600;
constexpr uint64_t inputSeed = 5;

// The kinds of object the level holds now, by name.
void note_kinds(const LevelState& level, std::set<std::string>& seen)
{
    if (level.pickupList.Count() > 0) seen.insert("pickup");
    if (level.robotList.Count() > 0) seen.insert("robot");
    for (const std::shared_ptr<PhysicalObjectBase>& object : level.physicalObjectList) {
        PhysicalObjectBase* o = object.get();
        if (dynamic_cast<ThrownPickup*>(o)) seen.insert("thrown pickup");
        if (dynamic_cast<ProjectileInstance*>(o)) seen.insert("projectile");
        if (dynamic_cast<DestroyableObjectInstance*>(o)) seen.insert("destroyable");
        if (auto* hazard = dynamic_cast<HazardInstance*>(o)) seen.insert(hazard->get_IsConveyor() ? "conveyor" : "hazard");
        if (dynamic_cast<DamageAreaInstance*>(o)) seen.insert("damage area");
        if (dynamic_cast<DamageWallInstance*>(o)) seen.insert("damage wall");
        if (dynamic_cast<BallInstance*>(o)) seen.insert("ball");
        if (dynamic_cast<ActivableInstance*>(o)) seen.insert("activable");
        if (dynamic_cast<RobotPartInstance*>(o)) seen.insert("robot part");
    }
}

}  // namespace

TEST(EveryObjectLevel, PlaysFromTheWrittenFolderWithEveryKindTheSameOnTwoThreads)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    run_in_fresh_process([&] {
        LogListenerRecorder log;
        open_sample_folder(data);
        scripting::install();
        const auto mode = asset_cache::get<GameMode>(String(levels_every_object::gameModePath));
        ASSERT_TRUE(mode);
        // A player for each playable character of the folder, four at most.
        const int32_t players = std::min(4, main_::get_MetaGameConfig()->playableCharacterArray.Length());
        online::set_GlobalState(sample_stage::start_state(mode, players, 1234));
        auto state = std::make_shared<GameState>();
        state->initialize(true);
        const std::shared_ptr<GameState> copy = reflection::deep_clone(state);

        std::set<std::string> seen;
        std::vector<uint64_t> liveHashes;
        for (int32_t frame = 0; frame < frames; ++frame) {
            state->advance_one_frame(sample_stage::scripted_inputs(inputSeed, frame), true);
            liveHashes.push_back(state_hash(*state));
            note_kinds(*state->get_ActiveLevelState(), seen);
        }
        EXPECT_EQ(seen, (std::set<std::string>{"activable", "ball", "conveyor", "damage area", "damage wall", "destroyable",
                                               "hazard", "pickup", "projectile", "robot", "robot part", "thrown pickup"}));

        std::vector<uint64_t> copyHashes;
        std::thread other([&] {
            for (int32_t frame = 0; frame < frames; ++frame) {
                copy->advance_one_frame(sample_stage::scripted_inputs(inputSeed, frame), true);
                copyHashes.push_back(state_hash(*copy));
            }
            game::state = nullptr;
        });
        other.join();
        game::state = state;
        EXPECT_EQ(copyHashes, liveHashes);
        EXPECT_TRUE(reflection::deep_equals(copy, state));

        std::vector<std::string> errors;
        for (const LoggedCall& call : log.calls())
            if (call.importance == utils::LogImportanceEnum::error) errors.push_back(call.category + ": " + call.message);
        EXPECT_EQ(errors, std::vector<std::string>{});
        game::state = nullptr;
        game::character = nullptr;
        asset_cache::shutdown();
    });
}

// A generated two-scene level on the sample stage, played by a player who
// walks right: scene 0's camera trigger starts its timeline (two fighters
// in, all killed, the room counted clear, the music changed), a permanent
// trigger watching that camera trigger sets a decor tag, and scene 1's
// trigger at the far end asks for the transition. Each effect lands on the
// frame the script implies; a quiet copy on another thread stays equal
// every frame, and the run seen by a view hashes as the quiet one does.

#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/spawn_commands.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/recording_game_links.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using sample_stage::FrameInputs;
constexpr int32_t frames = 900;

template <class T>
std::shared_ptr<T> named(const char* name)
{
    auto object = std::make_shared<T>();
    object->name = String(name);
    return object;
}

std::shared_ptr<LevelObject::Timeline::Keyframe> key(int32_t time, std::shared_ptr<FunctionData> function)
{
    auto k = std::make_shared<LevelObject::Timeline::Keyframe>();
    k->set_Time(time);
    k->function = std::move(function);
    return k;
}

std::shared_ptr<LevelObject::Group> group(const char* name, LevelObject::Group::GroupTypeEnum type,
                                          std::vector<std::shared_ptr<LevelObject>> children)
{
    auto g = std::make_shared<LevelObject::Group>();
    g->set_Name(String(name));
    g->groupType = type;
    g->childArray = Array<std::shared_ptr<LevelObject>>::from(children);
    return g;
}

std::shared_ptr<LevelData> two_scene_level()
{
    using Type = LevelObject::Group::GroupTypeEnum;
    auto grid = named<LevelObject::PlayerStartGrid>("start");
    grid->position = FixVec2(Fix::from_int(4), Fix::from_int(4));  // between the two pillars

    // Scene 0: once the camera shows x 20, the fight timeline starts.
    auto fightTimeline = named<LevelObject::Timeline>("fight");
    fightTimeline->frameDuration = 10;
    auto music = std::make_shared<FunctionData::set_music>();
    music->songRef = String("Music/after_fight");
    fightTimeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{
        key(0, std::make_shared<FunctionData::spawn_character>()), key(3, std::make_shared<FunctionData::kill_all_enemies>()),
        key(4, std::make_shared<FunctionData::count_ennemies>()), key(5, music)};
    auto start = std::make_shared<FunctionData::timeline_set_active>();
    start->value = true;
    auto camera = named<LevelObject::CameraTrigger>("camera");
    camera->position = FixVec2(Fix::from_int(20), Fix::from_int(4));
    camera->condition = LevelObject::CameraTrigger::ConditionEnum::leftOfRightBound;
    camera->action = start;
    std::vector<std::shared_ptr<LevelObject>> scene0{grid, camera, fightTimeline};
    for (const int32_t x : {22, 26}) {
        auto spawner = named<LevelObject::CharacterSpawner>("fighter");
        spawner->position = FixVec2(Fix::from_int(x), Fix::from_int(4));
        spawner->characterDataRef.set_Path(String(sample_stage::fighterPath));
        scene0.push_back(spawner);
    }

    // Scene 1: the far end of the floor asks for the next level.
    auto end = named<LevelObject::CharacterTrigger>("far end");
    end->position = FixVec2(Fix::from_int(40), Fix());
    end->size = FixVec2(Fix::from_int(8), Fix::from_int(8));
    end->action = std::make_shared<FunctionData::transition>();

    // Always: the camera trigger of scene 0 opens the door.
    auto watched = std::make_shared<FunctionData::check_camera_trigger>();
    watched->triggersRef.path = String("<.scene0");
    auto door = std::make_shared<FunctionData::set_decor_tag>();
    door->name = String("door");
    door->value = String("open");
    auto watcher = named<LevelObject::CustomTrigger>("door watcher");
    watcher->condition = watched;
    watcher->action = door;

    auto level = std::make_shared<LevelData>();
    level->decorDataRef.set_Path(String(sample_stage::decorPath));
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{
        group("always", Type::permanent, {watcher}), group("scene0", Type::scene, scene0),
        group("scene1", Type::scene, {end})};
    level->on_root_asset_modified(String(sample_stage::levelPath));
    return level;
}

// The first player walks right, nobody else moves.
std::vector<FrameInputs> walk_right()
{
    FrameInputs inputs{};
    inputs[0].encodedStickAngle = 128;  // 0 degrees
    inputs[0].encodedButtons = com_to_meta_game::PlayerFrameInputs_s::stickPushedBit;
    return std::vector<FrameInputs>(frames, inputs);
}

struct Played {
    std::vector<uint64_t> hashes;
    std::map<std::string, int32_t> firstFrame;  // of each effect
};

class TwoSceneLevel : public testing::Test {
protected:
    void SetUp() override
    {
        stage = std::make_unique<SampleStageGame>(0, 1);
        test_support::put_asset(sample_stage::levelPath, two_scene_level());
    }
    void TearDown() override { stage.reset(); }

    Played play(bool seen)
    {
        auto state = std::make_shared<GameState>();
        state->initialize(!seen);
        const auto copy = reflection::deep_clone(state);
        const std::vector<FrameInputs> inputs = walk_right();
        Played run;
        const auto mark = [&](const char* effect, bool happened, int32_t frame) {
            if (happened && !run.firstFrame.contains(effect)) run.firstFrame[effect] = frame;
        };
        for (int32_t frame = 1; frame <= frames; ++frame) {
            state->advance_one_frame(inputs[static_cast<size_t>(frame - 1)], !seen);
            run.hashes.push_back(state_hash(*state));
            const LevelState& level = *state->levelStateList[0];
            int32_t fighters = 0, living = 0;
            for (const auto& character : level.characterList)
                if (character->playerId == -1) {
                    ++fighters;
                    living += character->life > Fix();
                }
            mark("camera trigger", level.cameraTriggerInstanceArray[0].triggered, frame);
            mark("two fighters", fighters == 2 && living == 2, frame);
            mark("all killed", run.firstFrame.contains("two fighters") && living == 0, frame);
            mark("door open", level.decorTagValueByName.ContainsKey(String("door")), frame);
            mark("music", state->musicStateGroupAndState.view_or_empty() == "Music/after_fight", frame);
            mark("scene 1", level.sceneId == 1, frame);
            mark("transition", state->nextLevelTimer > 0, frame);
        }
        const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, inputs);
        game::state = state;
        EXPECT_EQ(copyHashes, run.hashes) << (seen ? "seen" : "quiet");
        EXPECT_TRUE(reflection::deep_equals(copy, state));
        return run;
    }

    std::unique_ptr<SampleStageGame> stage;
};

TEST_F(TwoSceneLevel, EachEffectLandsOnItsFrameAndEveryCopyAgrees)
{
    const Played quiet = play(false);
    Played seen;
    {
        RecordingGameLinks view;
        seen = play(true);
    }
    // The camera shows x 20 on frame 75: the timeline starts there and runs
    // its keyframes 10 frames apart; the permanent trigger sees the camera
    // trigger on the next frame; the scene ends as soon as the timeline has
    // played out with no fighter alive, and the walk reaches x 40 later on.
    const std::map<std::string, int32_t> expected{{"camera trigger", 75}, {"two fighters", 75}, {"door open", 76},
                                                  {"all killed", 105},    {"music", 125},       {"scene 1", 125},
                                                  {"transition", 364}};
    EXPECT_EQ(quiet.firstFrame, expected);
    EXPECT_EQ(seen.firstFrame, expected);
    EXPECT_EQ(seen.hashes, quiet.hashes);
}

}  // namespace

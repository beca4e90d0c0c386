// The level-flow and condition kinds that level scripts run and wait on.

#include "gameplay/characters/character.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/commands/flow_commands.h"
#include "schema/meta_game_config_data.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

namespace {

using R = FunctionResultEnum;

// Checks the conditions that level scripts wait on and the actions that change the flow of the
// game. Commands go through run, which executes them in a fresh context from the fixture's
// timeline and hands back the answer. Conditions are judged by that answer, actions by what they
// write to the game state or to the timeline's instance. The level holds a single timeline with
// one keyframe, so a timeline reference without a path finds that one.
class LevelKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        // At ten frames per keyframe unit, keyframe 4 falls on frame 40, the limit that the
        // finished test uses.
        runner = timeline({keyframe(4, std::make_shared<Answer>())});
        use_level({group("A", {runner})});
    }

    // A new context for each run keeps an earlier answer from leaking into the next. The command
    // itself is the caller's and keeps its own state, such as a resolved reference, between runs.
    R run(FunctionData& function)
    {
        FunctionContext_s context(std::static_pointer_cast<LevelObject>(runner));
        function.execute(context);
        return context.result;
    }

    // Team 1 makes the character an enemy and no player id is given. A life of 0 puts a dead one
    // in the level, which some conditions still count.
    std::shared_ptr<Character> enemy(int32_t life)
    {
        auto character = add_object<Character>();
        character->teamId = 1;
        character->life = Fix::from_int(life);
        return character;
    }

    std::shared_ptr<LevelObject::Timeline> runner;
};

TEST_F(LevelKinds, CountEnnemiesComparesWithTheReferenceScaledByTheDifficulty)
{
    mode->difficulty->enemyMultiplier = Fix(0x18000);  // 1.5
    FunctionData::count_ennemies three;
    three.reference = 3;
    FunctionData::count_ennemies none;
    none.applyEnemyMultiplier = false;
    EXPECT_EQ(run(none), R::positive);
    for (int32_t i = 0; i < 4; ++i) enemy(10);
    enemy(0);  // dead: not counted
    // 3 x 1.5 = 4.5 is rounded down to 4, and the four living enemies just meet it.
    EXPECT_EQ(run(three), R::positive) << "4 at most floor(3 x 1.5)";
    EXPECT_EQ(run(none), R::negative);
    enemy(10);
    EXPECT_EQ(run(three), R::negative);
    three.greaterOrEqual = true;
    // With five living enemies the same scaled reference of 4 is now passed from the other side, 5
    // >= 4.
    EXPECT_EQ(run(three), R::positive);
}

TEST_F(LevelKinds, CountPickupsCountsLyingHeldAndThrownOnesThroughTheFilter)
{
    const auto pickup = [](const char* path) {
        auto p = std::make_shared<PickupInstance>();
        p->pickupDataRef.set_Path(path);
        return p;
    };
    level->pickupList.Add(pickup("Pickups/pipe"));
    level->pickupList.Add(pickup("Pickups/apple"));
    // Four pickups count in total: a pipe and an apple lying, one pipe held and one pipe thrown.
    // Three of them are pipes.
    add_object<Character>()->heldPickup = pickup("Pickups/pipe");
    auto thrown = add_object<ThrownPickup>();
    thrown->sprite = pickup("Pickups/pipe");
    add_object<ThrownPickup>();  // flying without a pickup: nothing to count

    FunctionData::count_pickups count;
    count.comparison = utils::ComparisonEnum::equal;
    const struct {
        bool onlyPipes, hands, thrown;
        int32_t expected;
    } cases[] = {{false, true, true, 4}, {true, true, true, 3}, {true, false, true, 2}, {true, false, false, 1}, {false, false, false, 2}};
    for (const auto& c : cases) {
        // An empty array means no filter: pickups of whatever kind are counted.
        count.pickupArray = c.onlyPipes ? Array<AssetRef_s<PickupData>>{AssetRef_s<PickupData>(String("Pickups/pipe"))}
                                        : Array<AssetRef_s<PickupData>>();
        count.checkPickupsInCharactersHands = c.hands;
        count.checkThrownWeapons = c.thrown;
        count.reference = c.expected;
        EXPECT_EQ(run(count), R::positive) << c.expected;
        // The same count must fail against a reference one higher, which proves that the number is
        // exact and that the comparison is not a looser one.
        count.reference = c.expected + 1;
        EXPECT_EQ(run(count), R::negative) << c.expected;
    }
    FunctionData::count_pickups atMostTwo;
    atMostTwo.reference = 2;
    EXPECT_EQ(run(atMostTwo), R::negative) << "by default: lesser or equal, hands and thrown ones counted";
}

// With nobody to test, a condition on all enemies holds trivially, while one that wants a single
// matching enemy fails. succeedsIfNoEnemy turns that one failing case into a success.
TEST_F(LevelKinds, CheckEnemyLifeWithoutEnemies)
{
    const struct {
        bool oneIsEnough, succeedsIfNoEnemy;
        R expected;
    } cases[] = {{true, false, R::negative}, {false, false, R::positive}, {true, true, R::positive}, {false, true, R::positive}};
    for (const auto& c : cases) {
        FunctionData::check_enemy_life check;
        check.oneIsEnough = c.oneIsEnough;
        check.succeedsIfNoEnemy = c.succeedsIfNoEnemy;
        EXPECT_EQ(run(check), c.expected) << c.oneIsEnough << c.succeedsIfNoEnemy;
    }
}

TEST_F(LevelKinds, TimelineConditionsReadTheInstances)
{
    FunctionData::timeline_is_finished finished;
    FunctionData::wait_for_timeline_time window;
    FunctionData::timeline_is_active active;
    // A reference, not a copy: the test moves the time by hand and the commands see it.
    TimelineInstance_s& instance = level->timelineInstanceArray[0];
    // The values surround two limits: finished turns positive at 40, and the default time window
    // accepts -1 up to 1000000 but not 1000001.
    for (const int32_t time : {-1, 0, 39, 40, 1000000}) {
        instance.time = time;
        EXPECT_EQ(run(finished), time >= 40 ? R::positive : R::negative) << time;
        EXPECT_EQ(run(window), R::positive) << time;
    }
    instance.time = 1000001;
    EXPECT_EQ(run(window), R::negative);
    instance.active = false;
    EXPECT_EQ(run(active), R::negative);

    FunctionData::timeline_set_active start;
    start.value = true;
    start.reset = true;
    instance.loopCount = 2;
    // Starting with reset also takes the time back from 1000001 and the loop count from 2, both to
    // 0.
    run(start);
    EXPECT_TRUE(instance.active);
    EXPECT_EQ(instance.time, 0);
    EXPECT_EQ(instance.loopCount, 0);
    FunctionData::timeline_set_time at;
    at.value = -5;
    run(at);
    // A negative time is stored as given, without being clamped to 0.
    EXPECT_EQ(instance.time, -5);
}

TEST_F(LevelKinds, GameModeTest)
{
    mode->kind = GameModeEnum::Survival;
    FunctionData::check_game_mode versus;
    versus.gameMode = GameModeEnum::Versus;
    EXPECT_EQ(run(versus), R::negative);
    versus.checkNot = true;
    EXPECT_EQ(run(versus), R::positive);
}

TEST_F(LevelKinds, SessionModeAndTunables)
{
    FunctionData::set_session_mode gameplay;
    gameplay.deactivatePlayerCollisions = true;
    // Starts as false so that the gameplay mode has to set it to true for the check to pass.
    state->cinematicPlayerCollisionsEnabled = false;
    run(gameplay);
    EXPECT_TRUE(state->cinematicPlayerCollisionsEnabled) << "gameplay ignores the collision flag";
    FunctionData::set_session_mode cinematic;
    cinematic.mode = GameSessionModeEnum::cinematic;
    cinematic.deactivatePlayerCollisions = true;
    run(cinematic);
    EXPECT_EQ(state->mode, GameSessionModeEnum::cinematic);
    EXPECT_FALSE(state->cinematicPlayerCollisionsEnabled);

    FunctionData::set_gravity gravity;
    run(gravity);
    EXPECT_EQ(state->gravityMultiplierSpeed.raw, 109);
    EXPECT_EQ(state->gravityMultiplier, Fix::One);
}

TEST_F(LevelKinds, AllCharactersSpawnedAndKilled)
{
    FunctionData::all_characters_spawned_and_killed check;
    EXPECT_EQ(run(check), R::positive);
    enemy(0);
    // The character has no life left but is still in the level, and that is enough to fail.
    // Counting enemies, by contrast, skips the dead.
    EXPECT_EQ(run(check), R::negative) << "any character of no player is left";
}

TEST_F(LevelKinds, FlowActionsWriteTheGameState)
{
    FunctionData::transition transition;
    run(transition);
    EXPECT_EQ(state->nextLevelTimer, game::NextLevelTransitionDuration());
    FunctionData::pop_level pop;
    run(pop);
    EXPECT_TRUE(state->_shouldPopLevel);
    FunctionData::display_go go;
    run(go);
    EXPECT_EQ(state->displayGoTimer, 200);
    go.sprite.set_Path("");
    run(go);
    EXPECT_EQ(state->displayGoTimer, 0);
    FunctionData::set_camera_offset offset;
    offset.offsetY = Fix::from_int(3);
    run(offset);
    EXPECT_EQ(state->cameraOffsetY, Fix::from_int(3));
}

}  // namespace

namespace {

// Follows the link from a player's state to the playable list and on to the character's path. The
// player sits in the second slot, so looking at the first slot alone would not find the double.
TEST_F(LevelKinds, ADoubleOfAPlayersCharacterIsFoundThroughThePlayableList)
{
    auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    playable->characterRef.set_Path(String("Characters/Hero"));
    root->metaGameConfig->playableCharacterArray =
        Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{playable};
    state->playerStateArray = Array<PlayerState_s>(2);
    FunctionData::has_double_as_player hero;
    hero.chrData.set_Path(String("Characters/Hero"));
    FunctionData::has_double_as_player other;
    other.chrData.set_Path(String("Characters/Other"));
    EXPECT_EQ(run(hero), R::negative) << "nobody plays";
    // The list has one entry and the value 1 finds it, so the stored index counts from 1.
    state->playerStateArray[1].innerPlayableIndex = 1;
    EXPECT_EQ(run(hero), R::positive);
    EXPECT_EQ(run(other), R::negative);
    state->playerStateArray[1].innerPlayableIndex = 5;  // beyond the list
    // An index past the end of the list counts as no match rather than reading outside it.
    EXPECT_EQ(run(hero), R::negative);
}

}  // namespace

// The level update: when destroyed objects leave each pass, what a freeze
// keeps running, the scroll-lock wall, last safe positions, the players'
// fury fractions and the order of the stages.
#include "gameplay/characters/character.h"
#include "gameplay/level_step_trace.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "support/running_level.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Lets the scripted objects write to the running test's entries. The fixture sets it before a test
// and clears it after, and the objects do not check it for null, so they must not be updated
// outside a test.
std::vector<std::string>* journal = nullptr;

// Writes "<name>.update" / "<name>.hits" to the journal and destroys itself
// or appends a newcomer in the pass it is told to.
class ScriptedObject : public PhysicalObjectBase {
public:
    std::string name;
    bool destroyInUpdate = false;
    bool destroyInHits = false;
    bool updateWhenFreeze = false;
    // Runs last in the hit pass, after the object has written its line and marked itself.
    std::function<void()> onHits;

    bool get_UpdateWhenFreeze() const override { return updateWhenFreeze; }
    // Destruction is just a mark here. The object stays in the list until the level takes it out,
    // and when that happens is what the tests look at.
    void update() override
    {
        journal->push_back(name + ".update");
        if (destroyInUpdate) contextIsDestroyed = true;
    }
    void update_hits() override
    {
        journal->push_back(name + ".hits");
        if (destroyInHits) contextIsDestroyed = true;
        if (onHits) onHits();
    }
};

// Runs whole level updates and reads their order from the journal or from the step trace.
class LevelUpdate : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        journal = &entries;
        GameState::setup_quiet_mode(true);
    }
    // The journal, the listener and the quiet mode are global and would outlive the test. They are
    // reset before the base fixture takes the level down.
    void TearDown() override
    {
        journal = nullptr;
        level_step_trace::listener = nullptr;
        GameState::setup_quiet_mode(false);
        RunningLevel::TearDown();
    }
    std::shared_ptr<ScriptedObject> scripted(const std::string& name)
    {
        auto object = add_object<ScriptedObject>();
        object->name = name;
        return object;
    }
    std::vector<std::string> entries;
};

TEST_F(LevelUpdate, DestroyedObjectsLeaveTheirPassAtTheRightTime)
{
    struct Case {
        const char* what;
        bool destroyInUpdate, destroyInHits;
        std::vector<std::string> journal;
        int32_t left;
    };
    // An object destroyed in the object pass is gone before the hit pass, so a.hits is missing.
    // One destroyed in the hit pass stays until that pass is over, so b still counts two objects.
    for (const Case& c : {Case{"object pass", true, false, {"a.update", "b.update", "b.hits"}, 1},
                          Case{"hit pass", false, true, {"a.update", "b.update", "a.hits", "b.hits"}, 1}}) {
        // Removes the survivor of the case before, which would otherwise write to the journal too.
        level->physicalObjectList.Clear();
        entries.clear();
        auto a = scripted("a");
        a->destroyInUpdate = c.destroyInUpdate;
        a->destroyInHits = c.destroyInHits;
        auto b = scripted("b");
        b->onHits = [&] { EXPECT_EQ(level->physicalObjectList.Count(), 2) << "removal waits for the whole hit pass"; };
        // In this case a has left before the hits begin, so b would count one object and the
        // expectation of two does not apply.
        if (c.destroyInUpdate) b->onHits = nullptr;
        level->update();
        EXPECT_EQ(entries, c.journal) << c.what;
        EXPECT_EQ(level->physicalObjectList.Count(), c.left) << c.what;
        EXPECT_EQ(level->physicalObjectList[0], b) << c.what;
    }
}

TEST_F(LevelUpdate, AnObjectAppendedDuringTheHitPassWaitsForTheNextFrame)
{
    auto a = scripted("a");
    a->onHits = [&] {
        auto late = std::make_shared<ScriptedObject>();
        late->name = "late";
        late->sprite = std::make_shared<AnimatedSprite>();
        // Appends while the pass is running over this same list. The pass must cope with the list
        // growing under it and leave the newcomer alone.
        level->physicalObjectList.Add(late);
        // Appends once, so the second frame has exactly two objects.
        a->onHits = nullptr;
    };
    level->update();
    EXPECT_EQ(entries, (std::vector<std::string>{"a.update", "a.hits"}));
    entries.clear();
    level->update();
    // From its first full frame the newcomer takes part in both passes, after the object that was
    // there before it.
    EXPECT_EQ(entries, (std::vector<std::string>{"a.update", "late.update", "a.hits", "late.hits"}));
}

TEST_F(LevelUpdate, AFreezeRunsOnlyTheObjectsThatAskForIt)
{
    scripted("still");
    scripted("moving")->updateWhenFreeze = true;
    auto spawner = add_object<Character>();
    // A uid other than 0 is what freezes the level. Objects then run only if get_UpdateWhenFreeze
    // says so, and that holds for both passes.
    state->onlyCharacterToUpdateUid = spawner->uid;
    level->update();
    EXPECT_EQ(entries, (std::vector<std::string>{"moving.update", "moving.hits"}));
}

TEST_F(LevelUpdate, TheWallStaysAtTheSmallestFixWithoutAnArenaAndNeverFalls)
{
    // A character far to the right does not move the wall by itself as long as the level data has
    // no arena.
    add_object<Character>(FixVec3(Fix::from_int(5), Fix(), Fix()));
    level->update();
    EXPECT_EQ(level->leftWallX, Fix::MinValue);

    auto arena = std::make_shared<LevelObject::GameplayArena>();
    arena->position = FixVec2(Fix::from_int(3), Fix());
    auto group = std::make_shared<LevelObject::Group>();
    // The arena sits inside a group, so it has to be found among the group's children.
    group->childArray = Array<std::shared_ptr<LevelObject>>{arena};
    auto data = std::make_shared<LevelData>();
    data->groupArray = Array<std::shared_ptr<LevelObject::Group>>{group};
    data->on_root_asset_modified("levels/arena");
    put("levels/arena", data);
    level->levelDataRef.set_Path("levels/arena");
    level->update();
    EXPECT_EQ(level->leftWallX, Fix::from_int(3));
    // The arena now asks for a wall at 1, left of the one already reached. The wall keeps the
    // larger value, 3.
    arena->position.x = Fix::from_int(1);
    level->update();
    EXPECT_EQ(level->leftWallX, Fix::from_int(3));
}

TEST_F(LevelUpdate, APlayerKeepsItsLastSafePositionOverHolesInTheAirAndUnderground)
{
    auto decor = std::make_shared<DecorData>();
    auto hole = std::make_shared<DecorObject::Zone>();
    hole->type = DecorZoneEnum::hole;
    hole->defaultActive = false;  // inactive holes count too
    // The hole covers x 10 to 12 and depth -1 to 1, so the world point (11, 0, 0) is inside it.
    hole->zone = Zone_s{Array<FixVec2>{FixVec2(Fix::from_int(10), Fix::from_int(-1)), FixVec2(Fix::from_int(12), Fix::from_int(-1)),
                                       FixVec2(Fix::from_int(12), Fix::from_int(1)), FixVec2(Fix::from_int(10), Fix::from_int(1))}};
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{hole};
    decor->on_root_asset_modified("decors/holes");
    auto data = std::make_shared<LevelData>();
    data->decorDataRef.set_Path("decors/holes");
    put("decors/holes", decor);
    put("levels/holes", data);
    level->levelDataRef.set_Path("levels/holes");
    // Player states are indexed by playerId, so both arrays need an entry for player 0.
    state->playerStateArray = Array<PlayerState_s>(1);
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(1);
    // World z is the negative level depth: z -3 is saved as depth 3, which makes the last position
    // (2, 3).
    auto player = add_object<Character>(FixVec3(Fix::from_int(2), Fix(), Fix::from_int(-3)));
    player->playerId = 0;

    state->framesElapsed = 7;
    level->update_players_last_position();
    EXPECT_EQ(state->internalPlayerStateArray[0].lastPosition, FixVec2(Fix::from_int(2), Fix::from_int(3)));
    // The frame number is stored with the position, so the age of the position can be told later.
    EXPECT_EQ(state->internalPlayerStateArray[0].lastTimeLastPositionWasSet, 7);

    struct Case {
        const char* what;
        FixVec3 position;
        Character::UndergroundModeEnum underground;
    };
    // Each case breaks one condition, and the last two stand at x 4, clear of the hole. None of
    // the positions equals (2, 3), so an unwanted save would show.
    for (const Case& c : {Case{"over a hole", FixVec3(Fix::from_int(11), Fix(), Fix()), Character::UndergroundModeEnum::none},
                          Case{"in the air", FixVec3(Fix::from_int(4), Fix::from_int(1), Fix()), Character::UndergroundModeEnum::none},
                          Case{"underground", FixVec3(Fix::from_int(4), Fix(), Fix()), Character::UndergroundModeEnum::falling}}) {
        player->set_Position(c.position);
        player->undergroundMode = c.underground;
        level->update_players_last_position();
        EXPECT_EQ(state->internalPlayerStateArray[0].lastPosition, FixVec2(Fix::from_int(2), Fix::from_int(3))) << c.what;
    }
}

TEST_F(LevelUpdate, APlayersFuryIsKeptAsAFractionOfTheMaximum)
{
    root->gameplay->furyEnabled = true;
    state->playerStateArray = Array<PlayerState_s>(1);
    auto player = add_object<Character>();
    player->playerId = 0;
    // Saved as 0.5 below, so 225 is half of the maximum here, 450. Life is saved as it is, without
    // scaling.
    player->fury = Fix::from_int(225);
    player->life = Fix::from_int(42);
    level->update();
    EXPECT_EQ(state->playerStateArray[0].fury, Fix(0x8000));
    EXPECT_EQ(state->playerStateArray[0].life, Fix::from_int(42));
}

TEST_F(LevelUpdate, TheStagesRunInTheirOrder)
{
    using Step = level_step_trace::StepEnum;
    std::vector<Step> steps;
    // The trace appends to this local vector during the update. TearDown clears the pointer.
    level_step_trace::listener = &steps;
    level->update();
    // The order matters between stages: objects move before their hits are judged, grabs and
    // throws come before body and move hits, and the cameras follow once characters have been
    // pushed out of the background.
    EXPECT_EQ(steps, (std::vector<Step>{Step::resetCharacters, Step::timePlayed, Step::modeRules, Step::lastPositions,
                                        Step::levelScripting, Step::challengeRules, Step::survival, Step::groundPickups,
                                        Step::robots, Step::characters, Step::objects, Step::objectHits, Step::grabs,
                                        Step::grabConstraints, Step::throwHits, Step::bodyHits, Step::moveHitTargets,
                                        Step::tradeHits, Step::moveHits, Step::replacement, Step::backgroundCollision,
                                        Step::lineOfSight, Step::combo, Step::cameras, Step::stuckPlayers,
                                        Step::tutorials, Step::leftWall}));
    // The listener is still attached and goes on appending, so the first frame has to be cleared
    // away.
    steps.clear();
    // No character with uid 9 was added, and the level freezes all the same. Rules, scripting and
    // hits between characters drop out, while the clock, cameras and left wall go on.
    state->onlyCharacterToUpdateUid = 9;
    level->update();
    EXPECT_EQ(steps, (std::vector<Step>{Step::resetCharacters, Step::timePlayed, Step::characters, Step::objects,
                                        Step::objectHits, Step::cameras, Step::stuckPlayers, Step::tutorials,
                                        Step::leftWall}));
}

}  // namespace

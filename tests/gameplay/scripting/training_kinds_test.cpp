// The training kinds: free training stocking its stage from the markers
// the players placed, and a lesson cleared only by the live game's step.

#include "gameplay/characters/character.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "schema/configuration.h"
#include "schema/meta_game_config_data.h"
#include "schema/pickup_data.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;

// Kept at file scope because the installed program links hold lambdas without captures that read
// these. The slot number indexes the array unchecked, so it must stay between 0 and 5. SetUp
// resets both variables, so no test sees another's choices.
std::array<std::shared_ptr<Spawnable>, 6> slots;
int32_t lessonsCleared = 0;

class TrainingKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        slots = {};
        lessonsCleared = 0;
        GameProgramLinks program;
        program.freeTrainingSpawnable = [](int32_t slot) { return slots[static_cast<size_t>(slot)]; };
        program.setLessonCleared = [] { ++lessonsCleared; };
        game_program_links::install(program);
        put("Characters/thug", std::make_shared<CharacterData>());
        put("Pickups/pipe", std::make_shared<PickupData>());
        // Slot 6 lies outside the array of spawnables: its marker is the one a player is sent to,
        // and it has no entry to look up.
        for (int32_t slot : {0, 1, 6}) {
            auto marker = std::make_shared<PickupData>();
            marker->trainingSpawnerIndex = slot;
            put("Pickups/marker" + std::to_string(slot), marker);
        }
        mode->freeTraining = true;
        global->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
        global->trainingConfig->enemyMultiplier = 2;
    }
    // Quiet mode and the program links outlive the fixture, so both are put back here before the
    // level itself is torn down.
    void TearDown() override
    {
        GameState::setup_quiet_mode(false);
        game_program_links::install(GameProgramLinks{});
        slots = {};
        ScriptedLevel::TearDown();
    }

    // Puts the marker straight into the level's pickup list, so it counts in later checks of that
    // list. flipX is set so that the tests can see spawned or moved characters take over the
    // marker's facing.
    std::shared_ptr<PickupInstance> marker(int32_t slot, int32_t team, FixVec3 position = {})
    {
        auto m = std::make_shared<PickupInstance>();
        m->pickupDataRef.set_Path("Pickups/marker" + std::to_string(slot));
        m->teamId = team;
        m->position = position;
        m->flipX = true;
        level->pickupList.Add(m);
        return m;
    }

    static std::shared_ptr<Spawnable> thug()
    {
        auto s = std::make_shared<Spawnable::Character>();
        s->dataRef.set_Path("Characters/thug");
        return s;
    }

    int32_t thugs(int32_t team) const
    {
        int32_t n = 0;
        for (const auto& c : level->characterList) n += c->dataRef.Path().str() == "Characters/thug" && c->teamId == team;
        return n;
    }

    // A fresh timeline that belongs to no level is enough as the context, since the command finds
    // its markers in the level's pickup list.
    void run(FunctionData::spawn_training_character& kind)
    {
        FunctionContext_s context(std::make_shared<LevelObject::Timeline>());
        kind.execute(context);
    }
};

TEST_F(TrainingKinds, ATeamZeroMarkerKeepsTheChosenEnemiesAndOtherTeamsSpawnEveryRun)
{
    slots[0] = thug();
    slots[2] = thug();
    marker(0, 0);
    FunctionData::spawn_training_character spawn;
    spawn.affectEverythingElse = true;
    // Each run adds two thugs until four are present, which equals the two chosen thugs times the
    // enemyMultiplier of 2. The third run therefore adds none.
    const int32_t afterRuns[] = {2, 4, 4};
    for (const int32_t expected : afterRuns) {
        run(spawn);
        EXPECT_EQ(thugs(0), expected);
    }
    for (const auto& c : level->characterList) EXPECT_TRUE(c->sprite->flipX) << "they face the marker's side";

    // For team 3 there is no such limit, so two runs bring 2 + 2 = 4. The team 0 marker is still
    // there, but its four are already present.
    marker(0, 3);
    run(spawn);
    run(spawn);
    EXPECT_EQ(thugs(3), 4) << "two more each run";
    EXPECT_EQ(thugs(0), 4);

    // Both runs must leave the total at 4 + 4 = 8: the first is stopped by placement mode, the
    // second by affectEverythingElse being off.
    mode->placementMode = true;
    run(spawn);
    mode->placementMode = false;
    spawn.affectEverythingElse = false;
    run(spawn);
    EXPECT_EQ(level->characterList.Count(), 8) << "nothing while placing, nothing for enemies unless asked";
}

TEST_F(TrainingKinds, WeaponsComeUpToTheSlotsAndPlayersGoToTheirMarkers)
{
    auto pipe = std::make_shared<Spawnable::Weapon>();
    pipe->dataRef.set_Path("Pickups/pipe");
    slots[1] = pipe;
    slots[3] = thug();
    marker(1, 1, FixVec3(Fix::from_int(3), Fix(), Fix()));
    auto home = marker(6, 0, FixVec3(Fix::from_int(7), Fix(), Fix::from_int(-1)));
    auto hero = add_object<Character>();
    hero->playerId = 0;
    FunctionData::spawn_training_character spawn;
    spawn.affectEverythingElse = true;
    spawn.affectPlayers = true;
    run(spawn);
    run(spawn);
    // The list holds the two markers and one pipe, so the pipe is entry 2. It appears at its
    // marker's x of 3, and the second run adds no other.
    ASSERT_EQ(level->pickupList.Count(), 3) << "one pipe for one slot, however many runs";
    EXPECT_EQ(level->pickupList[2]->pickupDataRef.Path().str(), "Pickups/pipe");
    EXPECT_EQ(level->pickupList[2]->position.x, Fix::from_int(3));
    EXPECT_EQ(hero->sprite->position, home->position);
    // The previous position moves along with the sprite, so the jump to the marker leaves no old
    // place behind.
    EXPECT_EQ(hero->previousPosition, home->position);
    EXPECT_TRUE(hero->sprite->flipX);

    mode->freeTraining = false;
    // Moving the hero off the marker first makes a wrong move visible: a run that still acted
    // would bring him back to x 7.
    hero->sprite->position = FixVec3();
    run(spawn);
    EXPECT_EQ(hero->sprite->position, FixVec3()) << "outside free training nothing moves";
}

// The same command runs three times while one condition changes at a time: the wrong mode, then a
// training run in quiet mode, then the live step. Just the last one reaches the program's
// callback, so copies of the game cannot clear a lesson.
TEST_F(TrainingKinds, ALessonIsClearedOnlyInATrainingRunsLiveStep)
{
    FunctionData::set_training_cleared cleared;
    FunctionContext_s context;
    cleared.execute(context);
    EXPECT_EQ(lessonsCleared, 0) << "not a training run";
    mode->kind = GameModeEnum::Training;
    GameState::setup_quiet_mode(true);
    cleared.execute(context);
    EXPECT_EQ(lessonsCleared, 0) << "a quiet copy";
    GameState::setup_quiet_mode(false);
    cleared.execute(context);
    EXPECT_EQ(lessonsCleared, 1);
}

}  // namespace

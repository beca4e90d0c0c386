// The sample stage's data conditions and actions reach the character they
// are about, its scripted walk arrives and an ally follows its player, all
// through stepped games: the goon's definition event (a life condition)
// puts it in its second phase, a player's chosen alternative special starts
// in place of the special, the chain's last punch links into the special
// only at half life, and once the scene's fighter is down the regroup
// timeline walks both players back to the start grid (jumping toward it
// when it lies farther than the walk's jump distance) and brings in a goon
// that its spawner's action armours. A walk that cannot arrive lets the
// timeline go after its longest wait.
#include "data_folder/sample_stage.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/level_data.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// The stick held toward +x, fully.
Inputs walking_right()
{
    Inputs inputs;
    inputs.encodedStickAngle = 128;
    inputs.set(Inputs::stickPushedBit);
    inputs.set(Inputs::stickButtBit);
    return inputs;
}

std::string move_of(const Character& character)
{
    const auto move = character.CurrentMoveData();
    return move ? std::string(move->name.view_or_empty()) : std::string();
}

class FightContextSession : public ::testing::Test {
protected:
    void start(int32_t players)
    {
        stage.reset();
        stage = std::make_unique<SampleStageGame>(0, players);
        level = stage->state->get_ActiveLevelState();
    }

    void step(const FrameInputs& inputs = {}) { stage->state->advance_one_frame(inputs, true); }

    std::shared_ptr<Character> player(int32_t playerId) const
    {
        for (const std::shared_ptr<Character>& character : level->characterList)
            if (character->playerId == playerId) return character;
        return nullptr;
    }

    // The first character made from `path` that no player plays, or none.
    std::shared_ptr<Character> npc_of(const char* path) const
    {
        for (const std::shared_ptr<Character>& character : level->characterList)
            if (character->playerId == -1 && character->dataRef.Path().view_or_empty() == path) return character;
        return nullptr;
    }

    std::shared_ptr<Character> spawn_goon(FixVec2 at, int32_t teamId)
    {
        return level->spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)),
                                game::level_position_to_world_position(at, Fix()), -1, -1, String(), 0, teamId,
                                Fix::from_int(-1));
    }

    // Steps until the scene's fighter has come in, then takes it off the floor.
    void bring_in_and_remove_the_fighter()
    {
        for (int32_t frame = 0; frame < 60 && !npc_of(sample_stage::fighterPath); ++frame) step();
        const std::shared_ptr<Character> fighter = npc_of(sample_stage::fighterPath);
        ASSERT_NE(fighter, nullptr);
        level->characterList.Remove(fighter);
    }

    std::unique_ptr<SampleStageGame> stage;
    std::shared_ptr<LevelState> level;
};

TEST_F(FightContextSession, TheGoonsDefinitionEventSeesItsLifeAndEntersItsSecondPhase)
{
    start(1);
    const FixVec2 at = player(0)->LevelSpacePosition() + FixVec2(Fix::from_int(20), Fix());
    const std::shared_ptr<Character> goon = spawn_goon(at, 1);
    const auto* ai = dynamic_cast<const AiCharacterController*>(goon->controller.get());
    ASSERT_NE(ai, nullptr);
    for (int32_t frame = 0; frame < 5; ++frame) step();
    EXPECT_EQ(ai->phase, 0) << "at full life the event waits";
    goon->life = goon->get_MaxLife() * Fix(0x8000);
    step();
    EXPECT_EQ(ai->phase, sample_stage::goonEnragedPhase);
}

// Lines of the kept log naming `text` from line `from` on.
int32_t log_lines_naming(const std::string& text, int32_t from)
{
    const List<std::string> lines = utils::logLineList.snapshot();
    int32_t count = 0;
    for (int32_t i = from; i < lines.Count(); ++i) count += lines[i].find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(FightContextSession, AnEventActionNamingAGridItCannotReachIsOneDataErrorAndTheFightGoesOn)
{
    start(1);
    // An event runs on its character's behalf, where no level object names
    // the level's grids: the walk it asks for names nothing.
    auto walk = std::make_shared<FunctionData::chr_players_auto_goto>();
    walk->players = false;
    walk->target.path = String("<.scene");
    auto always = std::make_shared<FunctionData::chr_check_life>();
    always->referenceFactor = Fix::from_int(2);
    auto event = std::make_shared<CharacterData::Event>();
    event->condition = always;
    event->action = walk;
    event->once = false;
    asset_cache::get<CharacterData>(String(sample_stage::goonPath))->eventArray =
        Array<std::shared_ptr<CharacterData::Event>>{event};
    const int32_t from = utils::logLineList.Count();
    const FixVec2 at = player(0)->LevelSpacePosition() + FixVec2(Fix::from_int(20), Fix());
    const std::shared_ptr<Character> goon = spawn_goon(at, 1);
    for (int32_t frame = 0; frame < 30; ++frame) ASSERT_NO_THROW(step());
    EXPECT_EQ(log_lines_naming("FunctionData_chr_players_auto_goto", from), 1);
    EXPECT_FALSE(goon->IsAutoGoto());
}

TEST_F(FightContextSession, APlayersChosenAlternativeSpecialStartsInPlaceOfTheSpecial)
{
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        start(1);
        stage->state->playerStateArray[0].alternativeNeutralSpecial = chosen;
        for (int32_t frame = 0; frame < 10; ++frame) step();
        FrameInputs special{};
        special[0].set(Inputs::attackYBit);
        step(special);
        step();
        EXPECT_EQ(move_of(*player(0)), chosen ? "SpecialUppercut" : "Special");
    }
}

TEST_F(FightContextSession, TheLastPunchLinksIntoTheSpecialOnlyAtHalfLife)
{
    for (const bool halfLife : {false, true}) {
        SCOPED_TRACE(halfLife);
        start(1);
        const std::shared_ptr<Character> fighter = player(0);
        if (halfLife) fighter->life = fighter->get_MaxLife() * Fix(0x8000);
        int32_t specialFrom = -1;
        bool punch3 = false;
        for (int32_t frame = 0; frame < 60 && specialFrom < 0; ++frame) {
            FrameInputs inputs{};
            if (frame == 10 || frame == 16 || frame == 22) inputs[0].set(Inputs::attackXBit);
            if (frame == 28) inputs[0].set(Inputs::attackYBit);
            step(inputs);
            const std::string move = move_of(*fighter);
            punch3 = punch3 || move == "Punch3";
            if (move == "Special") specialFrom = frame;
        }
        ASSERT_TRUE(punch3);
        // Taken, the link cuts the punch short; refused, the buffered special
        // can only start once the punch is over.
        if (halfLife) EXPECT_EQ(specialFrom, 28);
        else EXPECT_NE(specialFrom, 28);
    }
}

TEST_F(FightContextSession, TheRegroupWalksBothPlayersToTheGridThenTheArmouredGoonComes)
{
    start(2);
    bring_in_and_remove_the_fighter();
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid = level->levelDataRef.get()->_playerStartGridArray[0];
    const Fix away = Fix::from_int(6);
    for (const int32_t id : {0, 1}) player(id)->set_Position(player(id)->Position() + FixVec3(away, Fix(), Fix()));
    // The timeline's keyframes lie a time step (10 frames) apart: one step
    // to the walk, the walk at full speed, one step to the goon.
    const Fix speed = player(0)->WalkSpeedWithBuffsPhaseStance().x;
    const int32_t walkFrames = (away / speed).to_int() + 1;
    const int32_t budget = 10 + walkFrames + 10 + 5;
    int32_t frames = 0;
    std::shared_ptr<Character> goon;
    while (frames < budget && !(goon = npc_of(sample_stage::goonPath))) {
        step();
        ++frames;
    }
    ASSERT_NE(goon, nullptr) << "no goon after " << budget << " frames";
    EXPECT_GT(frames, 20 + walkFrames - 5);
    for (const int32_t id : {0, 1}) {
        SCOPED_TRACE(id);
        const FixVec2 gap = grid->get_player_start_position(id) - player(id)->LevelSpacePosition();
        EXPECT_LT(gap.get_magnitude_can_be_zero(), speed * Fix::from_int(2));
        EXPECT_EQ(player(id)->get_Direction(), Fix::from_int(1));
    }
    EXPECT_GT(goon->superArmorTimer, 0) << "the spawner's action armours the goon it made";
}

TEST_F(FightContextSession, AWalkFartherThanItsJumpDistanceJumpsTowardTheGridAndArrives)
{
    start(2);
    bring_in_and_remove_the_fighter();
    const std::shared_ptr<LevelData> data = level->levelDataRef.get();
    std::shared_ptr<FunctionData::chr_players_auto_goto> walk;
    for (const auto& timeline : data->_timelineArray)
        if (timeline->name.view_or_empty() == "regroup")
            walk = std::dynamic_pointer_cast<FunctionData::chr_players_auto_goto>(timeline->keyframeArray[1]->function);
    ASSERT_NE(walk, nullptr);
    walk->jumpMinDistance = Fix::from_int(3);
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid = data->_playerStartGridArray[0];
    for (const int32_t id : {0, 1})
        player(id)->set_Position(player(id)->Position() + FixVec3(Fix::from_int(12), Fix(), Fix()));
    int32_t frames = 0;
    int32_t takeOffs = 0;
    bool wasInTheAir = false;
    std::shared_ptr<Character> goon;
    while (frames < 300 && !(goon = npc_of(sample_stage::goonPath))) {
        step();
        ++frames;
        const bool inTheAir = player(0)->state_is(CharacterStateKind::Jump);
        if (inTheAir && !wasInTheAir) ++takeOffs;
        wasInTheAir = inTheAir;
    }
    // Each jump covers most of the way: a few take-offs, then the last
    // units on foot, well before the walk's longest wait.
    ASSERT_NE(goon, nullptr) << "no goon after " << frames << " frames";
    EXPECT_GE(takeOffs, 1);
    EXPECT_LE(takeOffs, 3);
    const Fix speed = player(0)->WalkSpeedWithBuffsPhaseStance().x;
    for (const int32_t id : {0, 1}) {
        SCOPED_TRACE(id);
        const FixVec2 gap = grid->get_player_start_position(id) - player(id)->LevelSpacePosition();
        EXPECT_LT(gap.get_magnitude_can_be_zero(), speed * Fix::from_int(2));
        EXPECT_EQ(player(id)->get_Direction(), Fix::from_int(1));
    }
}

TEST_F(FightContextSession, AWalkThatCannotArriveLetsTheTimelineGoAfterItsLongestWait)
{
    start(2);
    bring_in_and_remove_the_fighter();
    // The grid moves off the floor, where nobody can stand.
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid = level->levelDataRef.get()->_playerStartGridArray[0];
    grid->position = grid->position + FixVec2(Fix(), Fix::from_int(20));
    int32_t frames = 0;
    while (frames < 700 && !npc_of(sample_stage::goonPath)) {
        step();
        ++frames;
    }
    // One time step to the walk, its longest wait, one step to the goon.
    EXPECT_EQ(frames, 10 + 600 + 10);
}

TEST_F(FightContextSession, AnEnemyInGoToModeWalksToItsPointInsteadOfFighting)
{
    start(1);
    // The arrival timeline walks every non-player character to the grid in
    // place of bringing the fighter in.
    auto walk = std::make_shared<FunctionData::chr_players_auto_goto>();
    walk->players = false;
    auto everyEnemy = std::make_shared<FunctionData::select_character>();
    everyEnemy->allNPCs = true;
    everyEnemy->child = walk;
    const std::shared_ptr<LevelData> data = level->levelDataRef.get();
    for (const auto& timeline : data->_timelineArray)
        if (timeline->name.view_or_empty() == "arrival") timeline->keyframeArray[1]->function = everyEnemy;
    const FixVec2 grid = data->_playerStartGridArray[0]->get_player_start_position(0);
    const std::shared_ptr<Character> goon = spawn_goon(grid + FixVec2(Fix::from_int(12), Fix()), 1);
    const Fix before = (grid - goon->LevelSpacePosition()).get_magnitude_can_be_zero();
    for (int32_t frame = 0; frame < 40; ++frame) step();
    const Fix after = (grid - goon->LevelSpacePosition()).get_magnitude_can_be_zero();
    EXPECT_LT(after, before - Fix::from_int(1));
    EXPECT_EQ(goon->controller->AttackButton, MoveConditionEnum::None);
}

TEST_F(FightContextSession, TheAllyOfPlayerZeroFollowsItsPlayer)
{
    start(1);
    // No fighter comes in: with nobody to fight, the ally follows.
    for (TimelineInstance_s& timeline : level->timelineInstanceArray) timeline.active = false;
    const std::shared_ptr<Character> lead = player(0);
    const std::shared_ptr<Character> ally =
        spawn_goon(lead->LevelSpacePosition() - FixVec2(Fix::from_int(6), Fix()), 0);
    ally->spawnedByPlayerId = 0;
    const Fix allyStart = ally->X();
    FrameInputs walk{};
    walk[0] = walking_right();
    for (int32_t frame = 0; frame < 90; ++frame) step(walk);
    EXPECT_GT(lead->X(), allyStart + Fix::from_int(6));
    EXPECT_GT(ally->X(), allyStart + Fix::from_int(2)) << "the ally stayed where it was";
    EXPECT_LT(ally->X(), lead->X());
}

}  // namespace

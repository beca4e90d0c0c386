// The character kinds that select characters, turn them, change their
// speeds, and switch the freeze effect off.
#include "gameplay/characters/character.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A command that notes the context's character each time it runs.
class Witness final : public FunctionData {
public:
    // Runs selection, turning, speed and freeze commands directly on characters placed in a
    // scripted level, each through a context built by the test. For selection, this witness is the
    // command's child: it records every character it is run with, in order, so a test can see who
    // was picked and how often. It leaves the context's answer alone. The other tests compare the
    // character or the game state after execute.
    void execute(FunctionContext_s& context) override { seen.push_back(context.character); }
    std::vector<Character*> seen;
};

class CharacterMovementKinds : public ScriptedLevel {
protected:
    // Ids from 0 up go to team 0 and negative ones to team 1. Without a definition the data
    // reference stays unset, which is enough for tests that don't select by it.
    std::shared_ptr<Character> character(int32_t playerId, const char* definition = nullptr)
    {
        auto c = add_object<Character>();
        c->playerId = playerId;
        c->teamId = playerId >= 0 ? 0 : 1;
        if (definition) c->dataRef.set_Path(String(definition));
        return c;
    }
};

TEST_F(CharacterMovementKinds, SelectingTheFirstLivingPlayerWithoutPlayersLeavesTheContextAlone)
{
    // The only character has no player, so the search for a living player comes up empty.
    const auto npc = character(-1);
    auto witness = std::make_shared<Witness>();
    FunctionData::select_character select;
    select.firstPlayerAlive = true;
    select.child = witness;
    FunctionContext_s context;
    context.character = npc.get();
    select.execute(context);
    // When nobody is found the child must not run at all, not even with the character already in
    // the context.
    EXPECT_TRUE(witness->seen.empty());
    EXPECT_EQ(context.character, npc.get());
}

TEST_F(CharacterMovementKinds, SelectingByDefinitionTakesTheFirstMatchUnlessAllCharactersAreAsked)
{
    const auto a = character(-1, "Characters/Goon");
    character(-1, "Characters/Other");
    // The matches sit on both sides of a character with another definition, so both the filter and
    // the order are tested.
    const auto b = character(-1, "Characters/Goon");
    const auto c = character(-1, "Characters/Goon");
    for (const bool all : {false, true}) {
        auto witness = std::make_shared<Witness>();
        FunctionData::select_character select;
        select.characterDataRef.set_Path(String("Characters/Goon"));
        select.allCharacters = all;
        select.child = witness;
        FunctionContext_s context;
        select.execute(context);
        // Matches are expected in the order they were added to the level.
        const std::vector<Character*> expected =
            all ? std::vector<Character*>{a.get(), b.get(), c.get()} : std::vector<Character*>{a.get()};
        EXPECT_EQ(witness->seen, expected);
        // The selection stays in the context afterwards: the last match when all are asked for,
        // otherwise the first.
        EXPECT_EQ(context.character, witness->seen.back());
    }
}

TEST_F(CharacterMovementKinds, TurningFacesTheSignOfAnAbsoluteDirectionElseTurnsAround)
{
    const auto c = character(-1);
    c->change_direction(Fix::One);
    FunctionContext_s context;
    context.character = c.get();
    FunctionData::chr_turn absolute;
    // Only the sign counts: -5 gives a direction of -1, not -5.
    absolute.absoluteDirection = -5;
    absolute.execute(context);
    EXPECT_EQ(c->get_Direction(), Fix::from_int(-1));
    // With no absolute direction set, the current facing is flipped, here from -1 back to 1.
    FunctionData::chr_turn around;
    around.execute(context);
    EXPECT_EQ(c->get_Direction(), Fix::One);
}

TEST_F(CharacterMovementKinds, ASpeedAddedForwardGoesTheWayTheCharacterFaces)
{
    const auto c = character(-1);
    c->change_direction(Fix::from_int(-1));
    // Speed is kept in level coordinates, so -1 already means moving the way the character faces.
    c->speed.x = Fix::from_int(-1);
    FunctionData::chr_modify_speed modify;
    modify.speedX.modification = ValueModificationEnum::add;
    modify.speedX.value = Fix::from_int(2);
    FunctionContext_s context;
    context.character = c.get();
    modify.execute(context);
    // The added 2 is turned by the facing: -1 + 2 * -1 = -3. Adding it unturned would give 1.
    EXPECT_EQ(c->speed.x, Fix::from_int(-3));
}

TEST_F(CharacterMovementKinds, DeactivatingTheFreezeEffectKeepsTheFreezeItself)
{
    state->freezeEffectEnabled = true;
    // The uid only has to survive the command; no character in this test needs to carry it.
    state->onlyCharacterToUpdateUid = 7;
    FunctionData::deactivate_freeze_effect deactivate;
    FunctionContext_s context;
    deactivate.execute(context);
    EXPECT_FALSE(state->freezeEffectEnabled);
    // The effect flag and the uid are separate, and clearing the first must leave the second as it
    // was.
    EXPECT_EQ(state->onlyCharacterToUpdateUid, 7u);
}

}  // namespace

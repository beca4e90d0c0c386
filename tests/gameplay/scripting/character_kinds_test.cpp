// The character kinds on fighters with states: grab throws, jumps to a free
// spot, heals, scripted knock-downs, protection timers, forced moves and the
// character conditions.
#include "gameplay/characters/character_state.h"
#include "gameplay/function_data_extensions.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/fighter_stage.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/command_kinds.h"
#include "schema/function_kind_table.h"
#include "schema/meta_game_config_data.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs character commands one at a time on fighters that have states, then reads back what each
// did to the character, its player slot or the context's answer. The tests set a command's fields
// by hand and pass it to run(), which aims both the global character and a new context at the
// chosen fighter. The fighter belongs to player 0 and the enemy to no player, so one command can
// be seen taking both paths. SetUp must install the command table before anything executes, and
// TearDown empties it again.
class CharacterKinds : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        scripting::install();
        // Four player slots, with the fighter in slot 0. Tests read and write that slot directly,
        // and an id of 9 lies past the end.
        state->playerStateArray = Array<PlayerState_s>(4);
        fighter = spawn(0, FixVec3(Fix::from_int(10), Fix(), Fix::from_int(-3)));
        enemy = spawn(-1, FixVec3(Fix::from_int(14), Fix(), Fix::from_int(-3)));
    }
    void TearDown() override
    {
        // The installed table outlives the fixture, so an empty one replaces it before the next
        // test starts.
        function_kinds::install(function_kinds::Table{});
        FighterStage::TearDown();
    }

    // Runs `kind` on `who`, acting; the context's answer.
    static FunctionResultEnum run(FunctionData& kind, const std::shared_ptr<Character>& who)
    {
        // The global is set along with the context and stays set after the call.
        game::character = who;
        FunctionContext_s context;
        context.character = who.get();
        kind.execute(context);
        // A command that gives no answer leaves the new context at none, which tests tell apart
        // from negative.
        return context.result;
    }

    // Player 0, at x 10. Distances in the tests are worked out from this spot.
    std::shared_ptr<Character> fighter;
    std::shared_ptr<Character> enemy;
};

TEST_F(CharacterKinds, ThrowingWithoutAHitThrowsEveryGrabbedCharacterAsAnAllyWithTheSpeedOfTheirCount)
{
    FunctionData::chr_throw_grabbed_character throwing;
    // Without a hit the grabbed characters are launched at once, instead of being left for a hit
    // to deal with.
    throwing.hitId = -1;
    throwing.jumpSpeed0 = FixVec2(Fix::from_int(1), Fix::from_int(2));
    throwing.jumpSpeed1 = FixVec2(Fix::from_int(3), Fix::from_int(4));
    // Facing left mirrors the horizontal speed: 1 becomes -1 for one character held, 3 becomes -3
    // for two.
    fighter->change_direction(Fix::from_int(-1));
    for (const int32_t count : {1, 2}) {
        std::vector<std::shared_ptr<Character>> held;
        // The list outlives a round, and leftovers would raise the count that picks the speed.
        fighter->grabbedCharacterUidList.Clear();
        for (int32_t i = 0; i < count; ++i) {
            // The fighter lists uids only, so this vector keeps the pointers for the checks below.
            held.push_back(spawn(-1, FixVec3(Fix::from_int(11), Fix(), Fix::from_int(-3))));
            fighter->grabbedCharacterUidList.Add(held.back()->uid);
        }
        run(throwing, fighter);
        const FixVec2 expected = count == 1 ? throwing.jumpSpeed0 : throwing.jumpSpeed1;
        for (const std::shared_ptr<Character>& g : held) {
            EXPECT_EQ(g->speed.x, -expected.x);
            // Only the vertical part is scaled by the tuning; the horizontal part is just
            // mirrored.
            EXPECT_EQ(g->speed.y, expected.y * game::Config().hitVerticalForceMultiplier);
            // Has to stop the test on failure, because the cast on the next line is unchecked.
            ASSERT_TRUE(g->state_is(K::Jump));
            EXPECT_TRUE(static_cast<Jump&>(*g->state).isAllyThrown);
            EXPECT_EQ(g->gravityCoef, game::Config().allyThrowGrativyCoef);
        }
        EXPECT_EQ(fighter->_throwHitId, -1);
    }
    // With a hit and no ally rule, the throw only names its hit.
    throwing.hitId = 2;
    const auto other = spawn(-1, FixVec3(Fix::from_int(11), Fix(), Fix::from_int(-3)));
    fighter->grabbedCharacterUidList.Clear();
    fighter->grabbedCharacterUidList.Add(other->uid);
    run(throwing, fighter);
    EXPECT_EQ(fighter->_throwHitId, 2);
    // The character is not launched here: it stays out of the jump state and only the hit's id is
    // recorded.
    EXPECT_FALSE(other->state_is(K::Jump));
}

TEST_F(CharacterKinds, AJumpToASafePlaceAgainstAWallTakesTheOtherSideAndSlidesItsMove)
{
    // The wall runs from x 11 to 12, right in front of the fighter at x 10. A jump of 3 to the
    // right would end at 13, beyond it, so the free spot is on the left at 7.
    add_zone(DecorZoneEnum::collision, {{11, 0}, {11, 6}, {12, 6}, {12, 0}});
    add_move("Dash", C::None, StanceEnum::stand);
    // Empty has no frames, which the second half needs to leave the slide without a length.
    animations({{"Stand", 6}, {"Walk", 8}, {"Dash", 12}, {"Empty", 0}});
    fighter->change_direction(Fix::One);
    fighter->force_move(String("Dash"));
    ASSERT_TRUE(fighter->state_is(K::StandMove));
    FunctionData::chr_jump_to_safe_place jump;
    jump.distance = FixVec2(Fix::from_int(3), Fix());
    jump.speedY = Fix();
    jump.dynamicDisplacementFrameCount = 10;
    run(jump, fighter);
    // The slide is spread over the frame count: -3 over 10 frames is -0.3 a frame. The same Fix
    // division is used here so that the rounding agrees.
    EXPECT_EQ(static_cast<StandMove&>(*fighter->state).dynamicDisplacement, FixVec2(Fix::from_int(-3) / Fix::from_int(10), Fix()));

    // Without a frame count, an empty animation gives no slide and a data error.
    const LogLinesSince log;
    // Clears the slide of the first jump, which would otherwise still be there if the command left
    // the field alone.
    static_cast<StandMove&>(*fighter->state).dynamicDisplacement = FixVec2();
    fighter->sprite->play_animation(String("Empty"), -1, AnimatedSprite::AnimationMode::Loop, true, false, Fix());
    // With zero here the length has to come from the animation being played, and that one is
    // empty.
    jump.dynamicDisplacementFrameCount = 0;
    run(jump, fighter);
    EXPECT_EQ(static_cast<StandMove&>(*fighter->state).dynamicDisplacement, FixVec2());
    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // of the line.
    EXPECT_EQ(log.lines()[0].rfind("[DataError] [FunctionData.chr_jump_to_safe_place]", 0), 0u) << log.lines()[0];
}

TEST_F(CharacterKinds, HealingKeepsTheLifeWithinZeroAndTheMaximum)
{
    // Amounts are fractions of the maximum life of 100. From 30, -0.5 gives -20 and stops at 0, 2
    // gives 230 and stops at 100, and 0.25 gives 55.
    for (const auto& [amount, after] : std::vector<std::pair<Fix, int32_t>>{{Fix(-0x8000), 0}, {Fix::from_int(2), 100}, {Fix(0x4000), 55}}) {
        // Each case starts from 30 again, as the heals would otherwise add up.
        fighter->life = Fix::from_int(30);
        FunctionData::chr_heal heal;
        heal.healingAmount = amount;
        run(heal, fighter);
        EXPECT_EQ(fighter->life, Fix::from_int(after)) << amount.raw;
    }
}

TEST_F(CharacterKinds, AScriptedKnockDownBanksAPlayersLifeAndOnlyLaysAnEnemyDown)
{
    FunctionData::chr_set_character_on_ground down;
    down.bankedLifeCoef = Fix(0x3333);  // 0.2
    // The same command runs on both: the fighter has a player slot to bank into, the enemy has
    // none.
    for (const std::shared_ptr<Character>& c : {fighter, enemy}) {
        c->life = Fix::from_int(100);
        run(down, c);
        EXPECT_TRUE(c->state_is(K::OnGround));
    }
    // 0.2 of 100, as close as Fix holds it: the life leaves the bar and is banked.
    const Fix banked = Fix::from_int(100) * Fix(0x3333);
    // 0x3333 is slightly under 0.2, so about 19.9997 is banked and 80.0003 stays. Comparing with
    // the same product avoids a rounding mismatch.
    EXPECT_EQ(fighter->life, Fix::from_int(100) - banked);
    EXPECT_EQ(state->playerStateArray[0].bankedLife, banked);
    EXPECT_EQ(enemy->life, Fix::from_int(100));
}

TEST_F(CharacterKinds, EachInvincibilityTypeSetsItsTimers)
{
    using Type = FunctionData::chr_set_invincible_timer::TypeEnum;
    // The order here is the column order of the expected lists below; change both together.
    const auto timers = [&] {
        return std::vector<int32_t>{fighter->invincibleTimer,  fighter->respawnInvincibleTimer, fighter->superArmorTimer,
                                    fighter->canNotBeGrabbedTimer, fighter->specialContinualInvincibleTimer,
                                    fighter->ultraInvincibleTimer};
    };
    // One type sets two timers, and 9, which matches none of the types listed here, must leave all
    // six at zero.
    const std::vector<std::pair<Type, std::vector<int32_t>>> cases{
        {Type::invincible, {7, 0, 0, 0, 0, 0}},   {Type::scriptedInvincible, {0, 7, 0, 0, 0, 0}},
        {Type::superArmor, {0, 0, 7, 0, 0, 0}},   {Type::canNotBeGrabbed, {0, 0, 0, 7, 0, 0}},
        {Type::superArmorCanNotBeGrabbed, {0, 0, 7, 7, 0, 0}},
        {Type::specialContinual, {0, 0, 0, 0, 7, 0}}, {Type::ultraInvincible, {0, 0, 0, 0, 0, 7}},
        {static_cast<Type>(9), {0, 0, 0, 0, 0, 0}}};
    for (const auto& [type, expected] : cases) {
        // The cases share one fighter, so a 7 left by the previous type would show up in the next
        // comparison.
        fighter->invincibleTimer = fighter->respawnInvincibleTimer = fighter->superArmorTimer = 0;
        fighter->canNotBeGrabbedTimer = fighter->specialContinualInvincibleTimer = fighter->ultraInvincibleTimer = 0;
        FunctionData::chr_set_invincible_timer set;
        set.timer = 7;
        set.type = type;
        run(set, fighter);
        EXPECT_EQ(timers(), expected) << static_cast<int32_t>(type);
    }
}

TEST_F(CharacterKinds, AForcedMoveIsNamedOrTheFirstMatchingTheConditionStanceAndCommand)
{
    animations({{"Stand", 6}, {"Walk", 8}, {"Jab", 10}, {"Sweep", 10}});
    add_move("Jab", C::pressX, StanceEnum::stand);
    add_move("Sweep", C::pressY, StanceEnum::stand);
    FunctionData::chr_force_move force;
    force.targetType = FunctionData::chr_force_move::TargetTypeEnum::current;
    // With no name set, the search goes by condition and stance. Jab comes first in the list but
    // wants pressX, so Sweep is taken.
    force.moveCondition = C::pressY;
    force.moveStance = StanceEnum::stand;
    run(force, fighter);
    EXPECT_EQ(move_of(*fighter), "Sweep");
    // The condition still asks for pressY, so getting Jab shows that a name wins over it.
    force.moveName = String("Jab");
    run(force, enemy);
    EXPECT_EQ(move_of(*enemy), "Jab");
    // An unknown name starts nothing and does not fall back on the condition, which would have
    // found Sweep.
    force.moveName = String("Nothing");
    // A new character is needed, since the other two are already in a move.
    const auto idle = spawn(-1);
    run(force, idle);
    EXPECT_EQ(move_of(*idle), "");
}

TEST_F(CharacterKinds, TheStanceCheckOnlyEverRefusesSoAnAndAcceptsAMatch)
{
    fighter->stanceId = 2;
    FunctionData::chr_check_stance match;
    match.stance = 2;
    FunctionData::chr_check_stance mismatch;
    mismatch.stance = 1;
    // Needed because the next two checks call test() directly and not through run(), which would
    // set it.
    game::character = fighter;
    // A match leaves the answer at none, and test() is true only for positive, so even a match
    // fails here. Only the raw answers further down tell match from mismatch.
    EXPECT_FALSE(function_data_extensions::test(&match, true, fighter.get(), nullptr, nullptr));
    EXPECT_FALSE(function_data_extensions::test(&mismatch, true, fighter.get(), nullptr, nullptr));
    EXPECT_EQ(run(match, fighter), FunctionResultEnum::none);
    EXPECT_EQ(run(mismatch, fighter), FunctionResultEnum::negative);
}

TEST_F(CharacterKinds, ThePhaseAlternateMoveAndLifeConditionsAnswerBothWays)
{
    auto& ai = static_cast<AiCharacterController&>(*enemy->controller);
    ai.phase = 2;
    FunctionData::chr_check_phase phase;
    phase.phaseId = 2;
    EXPECT_EQ(run(phase, enemy), FunctionResultEnum::positive);
    phase.phaseId = 3;
    EXPECT_EQ(run(phase, enemy), FunctionResultEnum::negative);
    // A player's character has no phase to compare, so the answer stays at none and does not
    // become negative.
    EXPECT_EQ(run(phase, fighter), FunctionResultEnum::none) << "no AI";

    FunctionData::chr_check_alt_move alternate;
    alternate.move = AlternateMoveEnum::airSpecial;
    EXPECT_EQ(run(alternate, fighter), FunctionResultEnum::negative);
    // The alternate move is a flag of the player's slot, so the enemy, who has no slot, is refused
    // below.
    state->playerStateArray[0].alternativeAirSpecial = true;
    EXPECT_EQ(run(alternate, fighter), FunctionResultEnum::positive);
    EXPECT_EQ(run(alternate, enemy), FunctionResultEnum::negative);
    // 9 is past the four slots and must be answered with a refusal, not a read outside the array.
    fighter->playerId = 9;  // no such player slot
    EXPECT_EQ(run(alternate, fighter), FunctionResultEnum::negative);

    FunctionData::chr_check_life life;
    // 0x8000 is 0.5, so the limit is 50 of 100 life. Exactly 50 still passes and 51 does not.
    life.referenceFactor = Fix(0x8000);
    enemy->life = Fix::from_int(50);
    EXPECT_EQ(run(life, enemy), FunctionResultEnum::positive);
    enemy->life = Fix::from_int(51);
    EXPECT_EQ(run(life, enemy), FunctionResultEnum::negative);
}

}  // namespace

// The damage a hit finally deals and the rule queries beside it: the 0.1
// floor of the giving factors, the factors applied after it, super armour,
// the last life point under special invincibility, the coop row, the
// reinforcement cap and the random opponent.
#include "gameplay/characters/character.h"
#include "schema/level_data.h"
#include "support/running_level.h"
#include "support/stand_in_game_mode.h"

namespace {

// Runs one hit of 10 damage against a target on team 1 and changes one rule at a time to see what
// the damage becomes. The fixture starts neutral, with a coop row of factor 1, so a test's own
// settings explain its result. The tests at the end query the rules that sit beside damage: the
// coop row in use, the cap on reinforcements and the random opponent. Fix values have 16 fraction
// bits, so 0x8000 is a half and 0x4000 a quarter. The expected values are exact raw numbers,
// without a tolerance.
class DamageRules : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // A fixed seed makes the random draws the same in each run.
        state->random->init(42);
        hit.damages = Fix::from_int(10);
        // Players take a hit whole unless a test's row says otherwise.
        root->gameplay->coopConfigByPlayerCount = Array<CoopConfig_s>{row(Fix::from_int(1))};
        target = add_object<Character>();
        target->teamId = 1;
    }
    // The target and the hit come from the fixture. A null source with team 1 stands for an
    // enemy's hit without an attacking object.
    Fix dealt(PhysicalObjectBase* source, int32_t sourceTeam, bool friendlyFire = false, bool superArmor = false)
    {
        return game::get_concrete_damages(*target, hit, source, sourceTeam, friendlyFire, superArmor);
    }
    static CoopConfig_s row(Fix given)
    {
        CoopConfig_s coop;
        coop.damageGivenMultiplier = given;
        // Twice the normal factor, so a test can tell from the result which of the two columns was
        // read.
        coop.friendlyFireOnDamageGivenMultiplier = given * Fix::from_int(2);
        coop.damageTakenMultiplier = Fix::from_int(1);
        coop.friendlyFireOnDamageTakenMultiplier = Fix::from_int(1);
        return coop;
    }

    CharacterData::Hit hit;
    std::shared_ptr<Character> target;
};

TEST_F(DamageRules, GivingFactorsNeverGoBelowATenthTheLaterFactorsStillApply)
{
    root->gameplay->coopConfigByPlayerCount = Array<CoopConfig_s>{row(Fix(3277))};  // 0.05
    root->gameplay->playerFriendlyFireDamageFactor = Fix::from_int(2);
    root->gameplay->parryExtraDamageMultiplier = Fix::from_int(3);
    auto player = add_object<Character>();
    player->playerId = 0;
    player->teamId = 0;
    // The factor 0.05 is raised to 0.1, raw 6554, and 6554 x 10 = 65540.
    EXPECT_EQ(dealt(player.get(), 0), Fix(65540)) << "10 x 0.1 (raw 6554)";
    // 65540 x 2 = 131080. Applied before the floor, the factor would give 0.05 x 2 = 0.1 and leave
    // the result at 65540.
    EXPECT_EQ(dealt(player.get(), 0, true), Fix(131080)) << "friendly fire after the floor";
    target->IsInExtraDamageModeAfterParry = true;
    // 65540 x 3 = 196620. Before the floor it would be 0.15 x 10, about 98310 raw.
    EXPECT_EQ(dealt(player.get(), 0), Fix(196620)) << "parry after the floor";
    target->IsInExtraDamageModeAfterParry = false;
    EXPECT_EQ(dealt(nullptr, 1), Fix::from_int(10)) << "an enemy's hit takes no coop factor";
}

TEST_F(DamageRules, PlayerTargetsTakeTheirOverrideAndTheAirFactor)
{
    root->gameplay->playersAirHitMultiplier = Fix(0x8000);
    target->playerId = 0;
    target->teamId = 0;
    hit.damagesOverrideOnPlayers = Fix::from_int(6);
    // The override replaces the hit's 10 and isn't added to it.
    EXPECT_EQ(dealt(nullptr, 1), Fix::from_int(6));
    target->state = std::make_shared<AirHit>();
    // The state's class is what turns the air factor on: 6 x 0.5 = 3. The hit's own flag below
    // switches it off again, and the 6 returns.
    EXPECT_EQ(dealt(nullptr, 1), Fix::from_int(3));
    hit.applyPlayersAirHitMultiplier = false;
    EXPECT_EQ(dealt(nullptr, 1), Fix::from_int(6));
}

TEST_F(DamageRules, SuperArmourScalesWhatItDoesNotIgnore)
{
    auto definition = std::make_shared<CharacterData>();
    definition->alwaysSuperArmorDamageMultiplier = Fix(0x4000);
    put("characters/armoured", definition);
    target->dataRef.set_Path("characters/armoured");
    target->superArmorTimer = 3;
    // 10 x 0.25 = 2.5, which is 0x28000 raw. The scaling needs both the running timer on the
    // target and the caller's request.
    EXPECT_EQ(dealt(nullptr, 1, false, true), Fix(0x28000));
    EXPECT_EQ(dealt(nullptr, 1, false, false), Fix::from_int(10)) << "not asked";
    hit.ignoresInvincibleAndSuperArmor = true;
    EXPECT_EQ(dealt(nullptr, 1, false, true), Fix::from_int(10));
    // The definition's flag outranks the hit's: armour that no hit can break scales even a hit
    // that would ignore it.
    definition->noHitCanBreakSuperArmor = true;
    EXPECT_EQ(dealt(nullptr, 1, false, true), Fix(0x28000));
}

TEST_F(DamageRules, SpecialInvincibilityKeepsThePlayersLastLifePoint)
{
    target->playerId = 0;
    target->specialContinualInvincibleTimer = 10;
    // With 5 life left, only 4 of the 10 may land, so 1 remains. At half a point nothing lands,
    // and the result isn't negative. At 50 life the hit can't reach the last point and deals its
    // full 10.
    for (const auto& [life, expected] : {std::pair{Fix::from_int(5), Fix::from_int(4)}, std::pair{Fix(0x8000), Fix()},
                                         std::pair{Fix::from_int(50), Fix::from_int(10)}}) {
        target->life = life;
        EXPECT_EQ(dealt(nullptr, 1), expected) << life.raw;
    }
}

TEST_F(DamageRules, TheCoopRowFollowsThePlayerCharactersAndTheSurvivalTable)
{
    root->gameplay->coopConfigByPlayerCount = Array<CoopConfig_s>{row(Fix::from_int(1)), row(Fix::from_int(2))};
    root->gameplay->coopConfigSurvivalByPlayerCount = Array<CoopConfig_s>{row(Fix::from_int(5)), row(Fix::from_int(6))};
    EXPECT_EQ(game::PlayerAndAlliesDamageGivenMultiplier(), Fix::from_int(1)) << "no player character: the first row";
    // Three player characters against two rows: the row chosen must stop at the last one instead
    // of reading past it.
    for (int32_t id = 0; id < 3; ++id) add_object<Character>()->playerId = id;
    EXPECT_EQ(game::PlayerAndAlliesDamageGivenMultiplier(), Fix::from_int(2)) << "three players: clamped to the last";
    global->friendlyFireEnabled = true;
    // Friendly fire selects the other column of the same row: 2 x 2 = 4.
    EXPECT_EQ(game::PlayerAndAlliesDamageGivenMultiplier(), Fix::from_int(4));
    global->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
    // Still three players, so the clamp applies to the survival table too, and its last row holds
    // 6.
    EXPECT_EQ(game::CurrentCoopConfig().damageGivenMultiplier, Fix::from_int(6));
    global->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Versus);
    // Friendly fire is still enabled, so the ordinary row would give 4. The 1 shows that versus
    // leaves the coop factors out.
    EXPECT_EQ(game::PlayerAndAlliesDamageGivenMultiplier(), Fix::from_int(1));
}

TEST_F(DamageRules, ASceneGroupsOverrideWinsOverTheDifficultysCap)
{
    mode->difficulty->maxEnnemiesForReinforcements = 5;
    EXPECT_EQ(game::MaxEnemiesForReinforcements(), 5);
    auto data = std::make_shared<LevelData>();
    auto calm = std::make_shared<LevelObject::Group>();
    auto busy = std::make_shared<LevelObject::Group>();
    busy->overrideMaxEnnemiesForReinforcements = 9;
    // The scene id is the index: calm is 0 and busy is 1. Calm sets no override, so the
    // difficulty's 5 stays in force for it.
    data->_sceneGroupBySceneId = Array<std::shared_ptr<LevelObject::Group>>{calm, busy};
    put("levels/scenes", data);
    level->levelDataRef.set_Path("levels/scenes");
    EXPECT_EQ(game::MaxEnemiesForReinforcements(), 5);
    level->sceneId = 1;
    EXPECT_EQ(game::MaxEnemiesForReinforcements(), 9);
    // Only indexes 0 and 1 exist. A scene without a group falls back to the difficulty's cap.
    level->sceneId = 7;  // past the groups
    EXPECT_EQ(game::MaxEnemiesForReinforcements(), 5);
}

TEST_F(DamageRules, ARandomOpponentIsOneDrawAmongEveryOtherTeam)
{
    const int32_t before = state->random->inext;
    // The only character so far is the target, which is on team 1 itself, so there is no opponent
    // to choose.
    EXPECT_EQ(game::get_random_opponent(1), nullptr);
    EXPECT_EQ(state->random->inext, before) << "nothing to choose: no draw";
    EXPECT_EQ(game::get_position_on_random_opponent(1), FixVec3(Fix(), Fix(), Fix())) << "no camera either";

    auto red = add_object<Character>(FixVec3(Fix::from_int(3), Fix::from_int(2), Fix::from_int(-4)));
    red->teamId = 2;
    auto blue = add_object<Character>();
    blue->teamId = 3;
    RandomGenerator copy;
    copy.inext = state->random->inext;
    copy.inextp = state->random->inextp;
    // The seed table is cloned so that the trial draw on the copy can't alter the table the real
    // generator is about to use.
    copy.seedArray = state->random->seedArray.clone();
    // The upper bound 2 is exclusive, so the draw is 0 or 1 and picks from the opponents in the
    // order they were added, red first.
    const std::shared_ptr<Character> expected = copy.Next(0, 2) == 0 ? red : blue;
    EXPECT_EQ(game::get_random_opponent(1), expected);
    EXPECT_EQ(state->random->inext, copy.inext) << "exactly one draw";
    // The candidates are gathered in a shared scratch list, which must be left empty for its next
    // user.
    EXPECT_EQ(game::tempChrList().Count(), 0);
}

}  // namespace

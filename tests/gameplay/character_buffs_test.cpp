// Banked life, elemental buffs, toxic damage, a player's damage-taken
// factor and the held weapon's rules on the character.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/feedback_links.h"
#include "gameplay/objects/damage_instances.h"
#include "schema/damage_area_data.h"
#include "schema/difficulty_settings.h"
#include "schema/global_assets_data.h"
#include "schema/pickup_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"
#include "support/running_level.h"

#include <string>
#include <vector>

namespace {

using B = SurvivalBuffEnum;

// The recording callback captures nothing, so it reaches the running test's list through this
// pointer. SetUp aims it at _played and TearDown clears it.
std::vector<std::string>* played = nullptr;

// Builds a reference from a path alone, which is enough because the recorder stores paths and
// loads nothing.
AssetRef_s<FeedbackData> feedback(const char* path)
{
    AssetRef_s<FeedbackData> ref;
    ref.set_Path(path);
    return ref;
}

// Three players on team 0 and one enemy on team 1 share a character definition and a survival
// configuration. Tests change those two objects, the game mode or the player states, call the
// character's methods directly without running frames, and read back life, timers and the recorded
// feedback paths.
class CharacterBuffs : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        played = &_played;
        FeedbackLinks links;
        links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& f, PhysicalObjectBase*, float) {
            played->push_back(std::string(f.Path().view_or_empty()));
        };
        // The links are installed globally and outlive the fixture object, so TearDown has to
        // replace them.
        feedback_links::install(links);
        GlobalAssetsData& globals = *root->globals;
        globals.regainBankedLifeFeedback = feedback("regain");
        globals.regainAllBankedLifeFeedback = feedback("regainAll");
        // The first entry is the normal feedback, the second the lighter one for a repeat within
        // the window.
        globals.buffSetOnFire = Array<AssetRef_s<FeedbackData>>{feedback("fire"), feedback("fireLow")};
        globals.buffGetToxic = Array<AssetRef_s<FeedbackData>>{feedback("toxic"), feedback("toxicLow")};
        globals.buffElectrified = Array<AssetRef_s<FeedbackData>>{feedback("shock")};  // one entry: clamped

        // The assets are registered by path but stay shared with the members, so a test can edit
        // definition or survival later and the characters see it.
        put("characters/fighter", definition);
        put("SurvivalConfig", survival);
        survival->fireBuffDuration = 90;

        // Both arrays are indexed by playerId and need a slot for each of the three players
        // created below.
        state->playerStateArray = Array<PlayerState_s>(3);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(3);
        for (int32_t i = 0; i < 3; ++i) state->playerStateArray[i].set_PlayableIndex(0);
        for (int32_t i = 0; i < 3; ++i) players.push_back(fighter(i, 0));
        enemy = fighter(-1, 1);
    }
    void TearDown() override
    {
        // The recorder is taken out before its list pointer is cleared; the other way round, a
        // feedback played in between would go through null.
        feedback_links::install(FeedbackLinks{});
        played = nullptr;
        RunningLevel::TearDown();
    }

    // A playerId of -1 makes a character that no player controls. Life starts at 50, below the
    // maximum of 100, so that recovered life has room to show.
    std::shared_ptr<Character> fighter(int32_t playerId, int32_t team)
    {
        auto c = add_object<Character>();
        c->dataRef.set_Path("characters/fighter");
        c->playerId = playerId;
        c->teamId = team;
        c->life = Fix::from_int(50);
        c->state = std::make_shared<StandWalk>();
        return c;
    }

    // Bonus `id` of the survival configuration, `copies` of it held by player 0.
    void give(B buff, Fix amount, int32_t copies, Fix amount2 = Fix())
    {
        auto bonus = std::make_shared<SurvivalBonus>();
        bonus->buff = buff;
        bonus->buffAmount = amount;
        bonus->buffAmount2 = amount2;
        // The new bonus goes at the end, so the old count is its id and the ids handed out earlier
        // stay valid.
        const int32_t id = utils::get_count(survival->bonusArray);
        Array<std::shared_ptr<SurvivalBonus>> bonuses(id + 1);
        for (int32_t i = 0; i < id; ++i) bonuses[i] = survival->bonusArray[i];
        bonuses[id] = bonus;
        survival->bonusArray = bonuses;
        // A reference, so the assignment at the end replaces the array inside the player state.
        Array<int32_t>& held = state->playerStateArray[0].bonusIdArray;
        Array<int32_t> more(utils::get_count(held) + copies);
        // Existing ids are kept and the new id fills the rest: holding {0} and giving 20 copies of
        // bonus 1 results in 0 followed by twenty 1s.
        for (int32_t i = 0; i < more.Length(); ++i) more[i] = i < utils::get_count(held) ? held[i] : id;
        held = more;
    }

    std::shared_ptr<CharacterData> definition = std::make_shared<CharacterData>();
    std::shared_ptr<SurvivalConfigData> survival = std::make_shared<SurvivalConfigData>();
    std::vector<std::shared_ptr<Character>> players;
    std::shared_ptr<Character> enemy;
    std::vector<std::string> _played;
};

TEST_F(CharacterBuffs, APlayersHitGivesBankedLifeBack)
{
    CharacterData::Hit hit;
    // With these settings a hit of 4.0 gives back 2.0, half the damage, unless less than that is
    // banked.
    hit.damages = Fix::from_int(4);
    hit.recoverBankedLife = true;
    struct Case {
        const char* what;
        GameModeEnum kind;
        int32_t attacker;  // index into the players, or -1: a character spawned by player 2
        bool onPlayer, recovers;
        Fix banked, expectedBack;
    };
    const Case cases[] = {
        {"on an enemy", GameModeEnum::LevelTest, 0, false, true, Fix::from_int(5), Fix::from_int(2)},
        {"on a partner in co-op", GameModeEnum::LevelTest, 0, true, true, Fix::from_int(5), Fix()},
        {"on a player in versus", GameModeEnum::Versus, 0, true, true, Fix::from_int(5), Fix::from_int(2)},
        {"a hit that recovers nothing", GameModeEnum::LevelTest, 0, false, false, Fix::from_int(5), Fix()},
        {"by a character player 2 spawned", GameModeEnum::Training, -1, false, true, Fix::from_int(5), Fix::from_int(2)},
        {"capped at what is banked", GameModeEnum::LevelTest, 0, false, true, Fix(0x8000), Fix(0x8000)},
    };
    auto spawned = fighter(-1, 0);
    // The character has no player slot of its own, so what its hit recovers is credited to player
    // 2.
    spawned->spawnedByPlayerId = 2;
    for (const Case& c : cases) {
        mode->kind = c.kind;
        hit.recoverBankedLife = c.recovers;
        const int32_t credited = c.attacker < 0 ? 2 : 0;
        PlayerState_s& player = state->playerStateArray[credited];
        // Bank and life are reset for each case, because the case before may have changed the same
        // player.
        player.bankedLife = c.banked;
        players[credited]->life = Fix::from_int(50);
        Character& attacker = c.attacker < 0 ? *spawned : *players[0];
        attacker.get_back_banked_life(hit, c.onPlayer ? *players[1] : *enemy);
        // What leaves the bank must arrive as life: 5 - 2 = 3 banked and 50 + 2 = 52 life in the
        // first case.
        EXPECT_EQ(player.bankedLife, c.banked - c.expectedBack) << c.what;
        EXPECT_EQ(players[credited]->life, Fix::from_int(50) + c.expectedBack) << c.what;
    }
    // The last case gave back the whole bank.
    ASSERT_FALSE(_played.empty());
    EXPECT_EQ(_played.back(), "regainAll");
    // The first case leaves 3.0 banked and so plays the ordinary feedback.
    EXPECT_EQ(_played.front(), "regain");
}

TEST_F(CharacterBuffs, ARepeatedEffectShowsItsLighterFeedbackWithinItsWindow)
{
    // This is static and outlives the test, so it is set here and put back to 0 at the end.
    CharacterState::contextSourceTeamId = 0;
    state->framesElapsed = 0;
    enemy->receive_hit_buff_fire(Fix::from_int(2));
    state->framesElapsed = 30;
    CharacterState::contextSourceTeamId = 3;
    // Weaker than the 2.0 already burning, so the stronger multiplier has to survive this hit.
    enemy->receive_hit_buff_fire(Fix::from_int(1));
    state->framesElapsed = 100;
    enemy->receive_hit_buff_fire(Fix::from_int(3));
    // The second hit comes 30 frames after the first, inside the window. The third comes 70 frames
    // after the second, outside it, and gets the full feedback again.
    EXPECT_EQ(_played, (std::vector<std::string>{"fire", "fireLow", "fire"}));
    EXPECT_EQ(enemy->buffFireDamageMultiplier, Fix::from_int(3)) << "the larger one";
    // The team is read from the context at the time of the hit, which was 3 for the last two.
    EXPECT_EQ(enemy->buffFireSourceTeamId, 3);
    // The last hit restarts the timer at the configured fireBuffDuration.
    EXPECT_EQ(enemy->buffFireTimer, 90);

    _played.clear();
    enemy->toxicByBuffTimer = 40;
    // Just under 31.0, which counts as 30 frames. That is shorter than the 40 still running, so
    // the timer stays.
    enemy->receive_hit_buff_toxic(Fix(30 * 65536 + 0xFFFF));
    EXPECT_EQ(enemy->toxicByBuffTimer, 40);
    enemy->receive_hit_buff_toxic(Fix(50 * 65536 + 0xFFFF));
    EXPECT_EQ(enemy->toxicByBuffTimer, 50) << "the whole part of the amount";
    // Toxic starts with its full feedback although fire was played at this same frame: the effects
    // have separate windows.
    EXPECT_EQ(_played, (std::vector<std::string>{"toxic", "toxicLow"}));
    CharacterState::contextSourceTeamId = 0;
}

TEST_F(CharacterBuffs, ElectricityLeavesADamageAreaThatSparesItsVictim)
{
    auto area = std::make_shared<DamageAreaData>();
    area->spriteRef.set_Path("sprites/spark");
    put("areas/spark", area);
    auto lighter = std::make_shared<DamageAreaData>();
    lighter->spriteRef.set_Path("sprites/spark");
    put("areas/spark_low", lighter);
    enemy->set_Position(FixVec3(Fix::from_int(3), Fix::from_int(1), Fix::from_int(-1)));
    // The count is also the index at which the next spawned object will appear.
    const int32_t before = level->physicalObjectList.Count();

    // An array without entries has to be tolerated: no area is spawned, but the shock feedback is
    // still played, which makes the first of the three counted at the end.
    survival->electricDamageArea = Array<AssetRef_s<DamageAreaData>>();
    enemy->receive_hit_buff_electric(Fix::from_int(6));
    EXPECT_EQ(level->physicalObjectList.Count(), before) << "no area without one in the configuration";

    AssetRef_s<DamageAreaData> full, low;
    full.set_Path("areas/spark");
    low.set_Path("areas/spark_low");
    survival->electricDamageArea = Array<AssetRef_s<DamageAreaData>>{full, low};
    state->framesElapsed = 200;
    enemy->receive_hit_buff_electric(Fix::from_int(6));
    ASSERT_EQ(level->physicalObjectList.Count(), before + 1);
    auto spawned = std::dynamic_pointer_cast<DamageAreaInstance>(level->physicalObjectList[before]);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->dataRef.Path().view_or_empty(), "areas/spark");
    EXPECT_EQ(spawned->overrideDamages, Fix::from_int(6));
    // The area belongs to the team in the hit's context, not to the victim, who is on team 1.
    EXPECT_EQ(spawned->teamId, 0);
    // The victim is listed as immune, so the area can harm those around it without striking the
    // same character again.
    ASSERT_EQ(spawned->immuneObjectUidList.Count(), 1);
    EXPECT_EQ(spawned->immuneObjectUidList[0], enemy->uid);
    // Half the main hurt box height above the character (none here).
    EXPECT_EQ(spawned->Position(), enemy->Position());

    state->framesElapsed = 300;  // within the area's window of 120
    enemy->receive_hit_buff_electric(Fix::from_int(6));
    auto second = std::dynamic_pointer_cast<DamageAreaInstance>(level->physicalObjectList[before + 1]);
    ASSERT_TRUE(second);
    // 300 - 200 = 100 frames since the last area, so the second configured entry is used.
    EXPECT_EQ(second->dataRef.Path().view_or_empty(), "areas/spark_low");
    EXPECT_EQ(_played, (std::vector<std::string>{"shock", "shock", "shock"})) << "a one-entry array: clamped";
}

TEST_F(CharacterBuffs, ToxicDamageNeverKillsAPlayerAndBanksWhatItTakes)
{
    Character& player = *players[0];
    player.life = Fix::from_int(5);
    // 5 - 5 would leave nothing, so the damage is dropped whole: life stays at 5 and nothing is
    // banked.
    player.receive_toxic_damage(Fix::from_int(5));
    EXPECT_EQ(player.life, Fix::from_int(5));
    player.life = Fix(5 * 65536 + 0x8000);
    player.receive_toxic_damage(Fix::from_int(5));
    // 5.5 - 5 = 0.5 is still above zero, so this time the damage counts and goes to the bank.
    EXPECT_EQ(player.life, Fix(0x8000));
    EXPECT_EQ(state->playerStateArray[0].bankedLife, Fix::from_int(5));

    // Three players remain: every 3.0 taken from a scoring enemy is 3 points, shared: one point each.
    for (int32_t frame = 0; frame < 7; ++frame) enemy->receive_toxic_damage(Fix::from_int(1));
    // Seven points of damage pass the 3.0 mark twice, 7 - 2 * 3 = 1 left over, and each pass gives
    // every player one point.
    EXPECT_EQ(enemy->accumulatedToxicDamageForPoints, Fix::from_int(1));
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(state->playerStateArray[i].score, 2) << i;
    definition->canEarnScore = false;
    // The leftover 1 plus 3 more would pass the mark again, so an unchanged score shows that
    // canEarnScore is respected.
    for (int32_t frame = 0; frame < 3; ++frame) enemy->receive_toxic_damage(Fix::from_int(1));
    EXPECT_EQ(state->playerStateArray[0].score, 2);
}

TEST_F(CharacterBuffs, APlayersDamageTakenFactor)
{
    Character& player = *players[0];
    EXPECT_EQ(enemy->get_player_damage_taken_multiplier(false), Fix::from_int(1));
    GameplayConfigData& config = *root->gameplay;
    CoopConfig_s row;
    row.damageTakenMultiplier = Fix(0x8000);
    // Set apart from the plain multiplier so that using the wrong one would give 0.75 instead of
    // 0.5.
    row.friendlyFireOnDamageTakenMultiplier = Fix(0xC000);
    config.coopConfigByPlayerCount = Array<CoopConfig_s>{row};
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix(0x8000));
    mode->kind = GameModeEnum::Versus;
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix::from_int(1)) << "versus ignores the co-op row";
    mode->kind = GameModeEnum::LevelTest;

    mode->difficulty->playersDamagesTakenMultiplier = Fix::from_int(2);
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix(0x8000)) << "above 1.0 only when forced";
    // Forced, the difficulty factor applies in full: 0.5 * 2 = 1.0.
    EXPECT_EQ(player.get_player_damage_taken_multiplier(true), Fix::from_int(1));
    mode->difficulty->playersDamagesTakenMultiplier = Fix(0x8000);
    // A factor below 1.0 needs no forcing: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix(0x4000));
    // Back to neutral, so the results below come from the co-op row and the bonuses alone.
    mode->difficulty->playersDamagesTakenMultiplier = Fix::from_int(1);

    give(B::moreDamageAllAround, Fix(), 1, Fix(0x4000));
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix(0xA000)) << "0.5 x 1.25";
    // Twenty copies of 0.25 go far past the floor; 6554 is 0.1 in 16.16.
    give(B::defense, Fix(0x4000), 20);
    EXPECT_EQ(player.get_player_damage_taken_multiplier(false), Fix(6554)) << "never below 0.1";
}

TEST_F(CharacterBuffs, WeaponRules)
{
    Character& player = *players[0];
    EXPECT_EQ(player.WeaponDurabilityMultiplier(), Fix::from_int(1));
    give(B::weaponsDurability, Fix(0xC000), 1);
    // The bonus is subtracted from 1.0: 1 - 0.75 = 0.25. A second copy would make it -0.5, which
    // is held at 0.
    EXPECT_EQ(player.WeaponDurabilityMultiplier(), Fix(0x4000));
    give(B::weaponsDurability, Fix(0xC000), 1);
    EXPECT_EQ(player.WeaponDurabilityMultiplier(), Fix()) << "not below 0";

    auto bat = std::make_shared<PickupData>();
    bat->weapon = std::make_shared<WeaponData>();
    // The pickup finds this object by its path, so the later changes to bat->weapon take effect
    // without registering it again.
    put("pickups/bat", bat);
    auto pickup = std::make_shared<PickupInstance>();
    pickup->pickupDataRef.set_Path("pickups/bat");
    EXPECT_FALSE(player.should_replace_weapon_on_pickup(*pickup)) << "no replacement weapon";
    // Nothing is registered under this path here, yet the answer turns true.
    definition->pickupReplaceWeapon.set_Path("pickups/own");
    EXPECT_TRUE(player.should_replace_weapon_on_pickup(*pickup));
    bat->weapon->onlyThrow = true;
    EXPECT_FALSE(player.should_replace_weapon_on_pickup(*pickup)) << "a throw-only weapon";
    bat->weapon = nullptr;
    EXPECT_FALSE(player.should_replace_weapon_on_pickup(*pickup)) << "not a weapon";
}

TEST_F(CharacterBuffs, ABonusWithABadLifeComparisonDoesNotApply)
{
    SurvivalBonus bonus;
    bonus.lifeComparisonReferencePercentage = 33;
    // The percentage is cut to a whole number before comparing; unrounded, 33.9 would not equal
    // 33.
    players[0]->life = Fix(33 * 65536 + 58982);  // 33.9 of 100: 33 percent
    bonus.lifeComparison = utils::ComparisonEnum::equal;
    EXPECT_TRUE(players[0]->check_bonus_life_percentage_condition(bonus));
    // A stored comparison outside the known values must end in false rather than let the bonus
    // through.
    bonus.lifeComparison = static_cast<utils::ComparisonEnum>(42);
    EXPECT_FALSE(players[0]->check_bonus_life_percentage_condition(bonus));
}

}  // namespace

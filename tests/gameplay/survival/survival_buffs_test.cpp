// Survival buffs: amounts summed from copies, the damage multiplier they
// make, what a dispenser shows, the effect clock; and the records' labels.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_labels.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "support/cached_assets.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

namespace {

using B = SurvivalBuffEnum;

// A bonus of the sample configuration reshaped for a test, at index `id`.
SurvivalBonus& bonus(SurvivalData& data, int32_t id, B buff, Fix amount, Array<Fix> subsequent = {})
{
    // The array holds pointers, so the edit lands in the live configuration and every later query
    // sees it. buffAmount2 and buffAmount3 keep the sample's values; a test that depends on them
    // sets them after this call.
    SurvivalBonus& bonus = *data.config->bonusArray[id];
    bonus.buff = buff;
    bonus.buffAmount = amount;
    bonus.subsequentBuffAmountArray = subsequent;
    return bonus;
}

// A game state current on the thread with one player holding `bonusIds`.
std::shared_ptr<GameState> player_holding(Array<int32_t> bonusIds)
{
    // game::state shares ownership, so a caller may drop the returned pointer and the state stays
    // current until the next assignment.
    auto state = std::make_shared<GameState>();
    state->playerStateArray = Array<PlayerState_s>(1);
    state->playerStateArray[0].set_PlayableIndex(0);
    // The ids are indices into the configuration's bonusArray, and a repeated id is a further copy
    // of that bonus.
    state->playerStateArray[0].bonusIdArray = bonusIds;
    game::state = state;
    return state;
}

}  // namespace

TEST(SurvivalBuffs, CopiesAddUpByTheirSubsequentAmountsAndBadIdsCountForNothing)
{
    SurvivalData data;
    // Fix has 16 fractional bits, so 0x4000 is 0.25, 0x8000 is 0.5 and 0x10000 is 1.
    bonus(data, 0, B::damage, Fix(0x4000));
    data.config->bonusArray[0]->buffAmount2 = Fix(0x8000);
    data.config->bonusArray[0]->buffAmount3 = Fix(0x2000);
    PhysicalObjectBase object;
    // Three copies of bonus 0, then two ids outside the array: 99 above its end and -1 below its
    // start.
    object.dynamicBonusIdList = List<int32_t>{0, 0, 0, 99, -1};
    EXPECT_EQ(object.get_buff_amount(B::damage, false, 1, nullptr), Fix(0xC000));  // 0.75
    // The third argument picks the amount. Only the first adds up over copies: three copies still
    // give buffAmount2 once, 0.5 and not 1.5. A number past 3 gives zero.
    EXPECT_EQ(object.get_buff_amount(B::damage, false, 2, nullptr), Fix(0x8000));
    EXPECT_EQ(object.get_buff_amount(B::damage, false, 3, nullptr), Fix(0x2000));
    EXPECT_EQ(object.get_buff_amount(B::damage, false, 4, nullptr), Fix());
    EXPECT_EQ(object.get_buff_amount(B::damage, true, 1, nullptr), Fix());
    EXPECT_EQ(object.get_buff_amount(B::defense, false, 1, nullptr), Fix());
    // One subsequent amount serves both the second and the third copy, so the last entry repeats
    // when there are more copies than entries.
    data.config->bonusArray[0]->subsequentBuffAmountArray = Array<Fix>{Fix(0x2000)};
    EXPECT_EQ(object.get_buff_amount(B::damage, false, 1, nullptr), Fix(0x8000));  // 0.25 + 0.125 + 0.125

    PhysicalObjectBase created;
    survival::add_current_bonuses_to_target_dynamic_bonuses(object, created);
    // Ids are passed on as they stand: 99 and -1 are copied too, which makes 5 and not 3.
    EXPECT_EQ(created.dynamicBonusIdList.Count(), 5);
}

TEST(SurvivalBuffs, AThrownWeaponCarriesItsOwnBonusAndPassesItOn)
{
    SurvivalData data;
    bonus(data, 0, B::damage, Fix(0x4000));
    auto pipe = std::make_shared<PickupData>();
    pipe->weapon = std::make_shared<WeaponData>();
    pipe->weapon->applyBonusId = 0;
    // The pickup is reached by its path through the asset cache, so it has to be stored under the
    // same path that pickupDataRef names below.
    test_support::put_asset("Objects/BonusPipe", pipe);
    ThrownPickup thrown;
    auto carried = std::make_shared<PickupInstance>();
    carried->pickupDataRef.set_Path(String("Objects/BonusPipe"));
    thrown.sprite = carried;
    // The thrown object's own list is still empty, so the whole 0.25 comes from the applyBonusId
    // of the weapon it carries.
    EXPECT_EQ(thrown.get_buff_amount(B::damage, false, 1, nullptr), Fix(0x4000));
    EXPECT_EQ(thrown.get_buff_amount(B::defense, false, 1, nullptr), Fix());
    // The multiplier starts at one: 0x10000 + 0x4000 = 0x14000, or 1.25.
    EXPECT_EQ(thrown.get_damage_given_multiplier_from_bonuses(), Fix(0x14000));
    thrown.dynamicBonusIdList = List<int32_t>{0};  // the thrower's copy comes on top of the weapon's
    EXPECT_EQ(thrown.get_buff_amount(B::damage, false, 1, nullptr), Fix(0x8000));
    PhysicalObjectBase hitWith;
    survival::add_current_bonuses_to_target_dynamic_bonuses(thrown, hitWith);
    // The weapon's bonus is written into the target's list as an ordinary id, next to the one
    // copied from the thrower's list.
    EXPECT_EQ(hitWith.dynamicBonusIdList.Count(), 2);

    // An applyBonusId of -1 stands for no bonus. The list is emptied as well, so that only the
    // weapon could still contribute.
    pipe->weapon->applyBonusId = -1;
    thrown.dynamicBonusIdList.Clear();
    EXPECT_EQ(thrown.get_buff_amount(B::damage, false, 1, nullptr), Fix());
    // The asset was added by this test alone, so it is taken out again and later tests do not find
    // it in the cache.
    test_support::drop_asset<PickupData>("Objects/BonusPipe");
}

TEST(SurvivalBuffs, TheDamageMultiplierIsOneWithoutBonusesAndFollowsTheCombo)
{
    SurvivalData data;
    // Parentheses make an empty array of length 0; braces, as in Array<int32_t>{0}, would give the
    // player bonus 0.
    const auto state = player_holding(Array<int32_t>(0));
    PhysicalObjectBase object;
    EXPECT_EQ(object.get_damage_given_multiplier_from_bonuses(), Fix::from_int(1));
    // For this buff the first amount is the gain for each combo hit and buffAmount2 a flat
    // deduction, so both have to be set.
    bonus(data, 5, B::comboDamageMultiplierLessDamages, Fix(0x4000)).buffAmount2 = Fix(0x8000);
    object.dynamicBonusIdList = List<int32_t>{5};
    state->comboHitCount = 4;
    EXPECT_EQ(object.get_damage_given_multiplier_from_bonuses(), Fix(0x18000));  // 1 + 4 x 0.25 - 0.5
    // Without a combo only the deduction is left: 1 + 0 x 0.25 - 0.5 = 0.5. The count is read from
    // the current game state at each query.
    state->comboHitCount = 0;
    EXPECT_EQ(object.get_damage_given_multiplier_from_bonuses(), Fix(0x8000));
    // A player index of -1 gives a zero amount instead of an error.
    EXPECT_EQ(survival::get_buff_amount(*state, -1, B::damage, false, 1, nullptr), Fix());
}

TEST(SurvivalBuffs, CarriedBonusesAreCountedAgainWhenTheListTheConfigurationOrThePlayerChanges)
{
    SurvivalData data;
    const auto state = player_holding(Array<int32_t>{1});
    // The amounts and buffs differ so that each result tells which bonuses were counted: 0.25 and
    // 0.125 of damage, and 0.25 that is defense only.
    bonus(data, 0, B::damage, Fix(0x4000));
    bonus(data, 1, B::damage, Fix(0x2000));
    bonus(data, 5, B::defense, Fix(0x4000));
    auto carrier = std::make_shared<Character>();  // no player's: it adds nothing of its own
    carrier->dynamicBonusIdList = List<int32_t>{0, 0};
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix(0x18000));  // 1 + 2 x 0.25
    // Other bonuses in a list of the same length.
    carrier->dynamicBonusIdList.Clear();
    // Two ids again, so a comparison of list lengths would take the earlier count for a current
    // one and still answer 1.5.
    carrier->dynamicBonusIdList.Add(5);
    carrier->dynamicBonusIdList.Add(5);
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix::from_int(1));
    EXPECT_EQ(carrier->get_buff_amount(B::defense, false, 1, nullptr), Fix(0x8000));
    // Ids written in place after a query: through the index, then an iterator.
    carrier->dynamicBonusIdList[0] = 0;
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix(0x14000));  // 1 + 0.25
    // The loop writes through references and calls no method of the list for each write, yet the
    // next query must see the new ids.
    for (int32_t& id : carrier->dynamicBonusIdList) id = 5;
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix::from_int(1));
    // A copy counts for itself, and what the source counted is no part of its equality.
    const auto copy = reflection::deep_clone(carrier);
    EXPECT_TRUE(reflection::deep_equals(copy, carrier));
    EXPECT_EQ(copy->get_buff_amount(B::defense, false, 1, nullptr), Fix(0x8000));
    // An edit of the configuration goes through the asset cache.
    data.config->bonusArray[5]->buff = B::damage;
    // The record was changed through its pointer, which by itself announces nothing; the new cache
    // version is what makes the carried bonuses count again. Two copies of bonus 5 now give 2 x
    // 0.25 of damage.
    asset_cache::increment_version();
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix(0x18000));
    // A player's character adds its player's bonuses at every query.
    carrier->playerId = 0;
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix(0x1A000));  // and 0.125 more
    // No version is incremented here: the player's share is read afresh, 1 + 0.5 + 2 x 0.125 =
    // 1.75.
    state->playerStateArray[0].bonusIdArray = Array<int32_t>{1, 1};
    EXPECT_EQ(carrier->get_damage_given_multiplier_from_bonuses(), Fix(0x1C000));
    // The state is global to the thread, so it is released before another test can query against
    // it.
    game::state = nullptr;
}

TEST(SurvivalBuffs, DisplayedAmounts)
{
    SurvivalData data;
    player_holding(Array<int32_t>{0});
    // The unit follows the buff: 30 of toxic shows as 0.5, a damage fraction as a percentage and a
    // jump count as it is.
    EXPECT_EQ(survival::convert_to_display_unit(bonus(data, 3, B::toxic, Fix::from_int(30)), Fix::from_int(30)), "0.5");
    EXPECT_EQ(survival::convert_to_display_unit(bonus(data, 1, B::damage, Fix(0x4000)), Fix(0x4000)), "25");
    EXPECT_EQ(survival::convert_to_display_unit(bonus(data, 2, B::oneMoreJump, Fix::from_int(1)), Fix::from_int(1)), "1");
    // The next copy would take the subsequent amount: 0.25 + 0.125 = 0.375, that is 37.5 percent,
    // rounded up to 38.
    const SurvivalBonus& held = bonus(data, 0, B::damage, Fix(0x4000), Array<Fix>{Fix(0x2000)});
    // One copy held: one more would give 0.375; what is held is 0.25.
    EXPECT_EQ(survival::get_bonus_display_percentage(held, 0, 0, 1, false), "38");
    EXPECT_EQ(survival::get_bonus_display_percentage(held, 0, 0, 1, true), "25");
    // Not held: the first copy's amount either way.
    EXPECT_EQ(survival::get_bonus_display_percentage(*data.config->bonusArray[1], 1, 0, 1, true), "25");
    // Amount numbers end at 3. The display throws on 4, where a query on an object answers zero.
    EXPECT_THROW(survival::get_bonus_display_percentage(held, 0, 0, 4, false), ArgumentOutOfRangeException);
}

TEST(SurvivalBuffs, DescriptionKeysInTheirOrder)
{
    SurvivalData data;
    // In the text {0} takes the displayed amount and {5} the BONUS_ELEMENTAL_NO_REPLACE text,
    // hence "plain 25 stacks".
    data.root->add_texts("en", {{"D", "plain {0} {5}"}, {"D_HAS", "has one"}, {"D_NS", "no special"},
                                {"D_NS_HAS", "no special, has one"}, {"BONUS_ELEMENTAL_NO_REPLACE", "stacks"}});
    SurvivalBonus& b = bonus(data, 0, B::damage, Fix(0x4000));
    b.description = String("D");
    auto fighter = asset_cache::get<CharacterData>(String(sample_stage::fighterPath));
    player_holding(Array<int32_t>(0));
    EXPECT_EQ(survival::get_localized_description(b, 0, 0), "plain 25 stacks");
    b.descriptionHasOne = String("D_HAS");
    b.descriptionNoSpecial = String("D_NS");
    b.descriptionNoSpecialHasOne = String("D_NS_HAS");
    // The variants are now named, but the player holds no copy and the fighter's flag is off, so
    // the plain description still wins.
    EXPECT_EQ(survival::get_localized_description(b, 0, 0), "plain 25 stacks");
    player_holding(Array<int32_t>{0});
    EXPECT_EQ(survival::get_localized_description(b, 0, 0), "has one");
    // The flag sits on the fighter's shared asset, not on the player. With a copy held as well,
    // the most specific of the four keys is chosen.
    fighter->starMoveButtonDoesASpecial = true;
    EXPECT_EQ(survival::get_localized_description(b, 0, 0), "no special, has one");
    player_holding(Array<int32_t>(0));
    EXPECT_EQ(survival::get_localized_description(b, 0, 0), "no special");
    // With the flag off and a valid player this would be the plain text again, so the empty result
    // comes from the player index alone.
    fighter->starMoveButtonDoesASpecial = false;
    EXPECT_EQ(survival::get_localized_description(b, 0, 5), "");  // no such player
}

TEST(SurvivalBuffs, AnEffectShowsOncePerWindow)
{
    GameState state;
    const String fire("fire");
    // False means the effect may show now; this call also opens the window at frame 0.
    EXPECT_FALSE(survival::compute_buff_effect_lod(state, fire, 10));
    state.framesElapsed = 9;
    EXPECT_TRUE(survival::compute_buff_effect_lod(state, fire, 10));  // restarts the window: until 19
    // Frame 18 lies outside the first window, 0 to 10, and is refused only because the call at
    // frame 9 moved the window on.
    state.framesElapsed = 18;
    EXPECT_TRUE(survival::compute_buff_effect_lod(state, fire, 10));
    // The last refusal was at frame 18, so its window ended at 28 and frame 40 is free again.
    state.framesElapsed = 40;
    EXPECT_FALSE(survival::compute_buff_effect_lod(state, fire, 10));
}

TEST(SurvivalLabels, AuthoredAndGeneratedEvents)
{
    SurvivalData data;
    SEvDataSpawnEnemy spawn;
    spawn.categoryName = String("thugs");
    spawn.count = 2;
    spawn.groupId = 1;
    EXPECT_EQ(survival::label(spawn), "spawn 2 thugs group 1");
    SEvDataCheckEnemyLife life;
    // Only the filter and the factor are set; the closing "all" comes from the event's default
    // values.
    life.categoryFilter = String("thug");
    life.referenceFactor = Fix(0x8000);
    EXPECT_EQ(survival::label(life), "life thug < 0.5 all");
    EXPECT_EQ(survival::label(*data.config->enemyCategoryArray[1]->enemyArray[0]), "SurvivalBoss");
    SEvInstCountEnemies count;
    EXPECT_EQ(survival::label(count, *data.config), "< 0");
    SEvInstSetSimulationSpeedFactor speed;
    speed.speedFactor = Fix(0x4000);
    EXPECT_EQ(survival::label(speed, *data.config), "speed 0.25");
    SEvInstSpawnBonusTvs tvs;
    EXPECT_EQ(survival::label(tvs, *data.config), "TVs");
    // With ids the label lists the buffs they have in the sample configuration, 0 being damage and
    // 3 toxic; the empty array above fell back to "TVs".
    tvs.bonusIdArray = Array<int32_t>{0, 3};
    EXPECT_EQ(survival::label(tvs, *data.config), "damage toxic");
    EXPECT_EQ(survival::label(SEvInstWaitForBonus(), *data.config), "wait bonus");
    SEvInstSpawnEnemy enemy;
    // Category first, then enemy: {1, 0} is the same record that was labelled directly above, so
    // the same name follows the number.
    enemy.enemyId = {1, 0};
    EXPECT_EQ(survival::label(enemy, *data.config), "(300)SurvivalBoss");
}

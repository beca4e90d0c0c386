// Bonus dispensers and the portal on a game of the sample survival
// configuration: who gets the bonus, the pickups it fans out, the
// replacement of a bonus that does not suit, elemental stacking in custom
// games, the ally leaving, bad bonus ids and the portal's move onward.
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_sequencer.h"
#include "schema/survival/survival_campaign.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using B = SurvivalBuffEnum;

// Copies into a std::vector, which the test macros can compare and print element by element.
std::vector<int32_t> ids(const Array<int32_t>& array)
{
    std::vector<int32_t> v;
    for (int32_t k = 0; k < utils::get_count(array); ++k) v.push_back(array[k]);
    return v;
}

// Runs a two-player survival game with its players already in the level, and strips every bonus of
// its effects. A test then sets only the fields it is about, so nothing else can alter the counts
// it checks.
class Dispensers : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.start_game(2);
        level = data.state->get_ActiveLevelState();
        // Has to come after start_game and before the bonuses are used: this update brings in the
        // characters that will receive them.
        survival::update_survival(*level);  // the players come in
        // Checks the second player, because several tests need both of them present.
        ASSERT_NE(game::get_character_by_player_id(1), nullptr);
        // A bare bonus by default: tests give it what they check.
        for (const auto& bonus : data.config->bonusArray) {
            bonus->buff = B::none;
            bonus->pickupToSpawn = AssetRef_s<PickupData>();
            bonus->continueCount = 0;
            bonus->resuscitatePlayers = false;
            bonus->randomNoSpecial = bonus->randomNoWeapon = false;
        }
        // Comes after the loop because the bonuses were changed in place.
        data.rebuilt();
    }

    std::shared_ptr<ActivableInstance> dispenser(int32_t bonusId)
    {
        // The third argument is the time the object takes to appear; -1 makes the dispenser usable
        // at once, where the portal test passes 30 and has to wait.
        auto d = level->spawn_activable(data.config->bonus, FixVec3(Fix::from_int(10), Fix(), -Fix::from_int(4)), -1, -1);
        d->bonusId = bonusId;
        return d;
    }

    // A reference into the configuration the game itself uses, so what a test writes is what the
    // next dispenser reads. The index is not checked.
    SurvivalBonus& bonus(int32_t id) { return *data.config->bonusArray[id]; }
    Array<int32_t>& held(int32_t player) { return data.state->playerStateArray[player].bonusIdArray; }

    SurvivalData data;
    std::shared_ptr<LevelState> level;
};

TEST_F(Dispensers, TheBonusGoesToTheActivatorOrToEveryPlayerInTheAllPlayersMode)
{
    bonus(1).buff = B::damage;
    // Outside the all-players mode the receiver is the activating character, so a null one leaves
    // both players without the bonus.
    dispenser(1)->on_activate(nullptr);  // nobody to give it to
    EXPECT_EQ(utils::get_count(held(0)) + utils::get_count(held(1)), 0);

    // The option belongs to custom games, so the run is marked as custom along with it. The same
    // null activator now serves both players.
    data.mode->run.isCustom = true;
    data.mode->run.customAllPlayersGetBonus = true;
    dispenser(1)->on_activate(nullptr);
    EXPECT_EQ(ids(held(0)), (std::vector<int32_t>{1}));
    EXPECT_EQ(ids(held(1)), (std::vector<int32_t>{1}));
}

TEST_F(Dispensers, PickupsFanOutAboveTheDispenser)
{
    bonus(2).pickupToSpawn.set_Path("Objects/SurvivalChicken");
    bonus(2).pickupCount = 3;
    const int32_t before = level->pickupList.Count();
    auto d = dispenser(2);
    data.mode->run.isCustom = true;
    data.mode->run.customAllPlayersGetBonus = true;
    // Cut to a single player state so that the all-players mode has one receiver, and the count
    // below is that of one bonus: 3.
    data.state->playerStateArray = Array<PlayerState_s>(1);
    d->on_activate(nullptr);
    ASSERT_EQ(level->pickupList.Count(), before + 3);
    for (int32_t k = 0; k < 3; ++k) {
        const auto& pickup = level->pickupList[before + k];
        // 0x1CCCD is 1.8 in 16.16, the height above the dispenser at which all three pickups
        // appear.
        EXPECT_EQ(pickup->position, d->Position() + FixVec3(Fix(), Fix(0x1CCCD), Fix()));
        EXPECT_EQ(pickup->speed.y, Fix(0x3333));
        // 0xCCD is about 0.05, so the three leave sideways at -0.05, 0 and 0.05: evenly spread,
        // with the middle one going straight up.
        EXPECT_EQ(pickup->speed.x, Fix((k - 1) * 0xCCD));
    }
}

TEST_F(Dispensers, ABonusThatDoesNotSuitIsReplacedByTheLevelsDraw)
{
    data.mode->run.isCustom = true;
    data.mode->run.customWeapons = false;  // every fighter counts as fighting without weapons
    bonus(0).buff = B::damage;
    // Marks bonus 0 as unsuited to a fighter without weapons; the 7 below then names the group its
    // replacement is drawn from.
    bonus(0).randomNoWeapon = true;
    bonus(0).idForRandomNoWeapon = 7;
    // Bonuses 2 and 4 share the group number and lack the mark, which leaves exactly these two to
    // choose from.
    for (int32_t id : {2, 4}) {
        bonus(id).buff = B::defense;
        bonus(id).idForRandomNoWeapon = 7;
    }
    const auto character = game::get_character_by_player_id(0);
    struct Case {
        int32_t draw;
        int32_t given;
    };
    // The draw wraps around the two candidates: 0 % 2 picks the first, bonus 2; 3 % 2 = 1 picks
    // bonus 4; 4 % 2 = 0 is back at bonus 2.
    for (const Case& c : {Case{0, 2}, Case{3, 4}, Case{4, 2}}) {
        game::get_SurvivalLevel()->bonusRandom = c.draw;
        // Emptied before each draw so that the list shows this activation's bonus alone.
        held(0) = Array<int32_t>(0);
        dispenser(0)->on_activate(character.get());
        EXPECT_EQ(ids(held(0)), (std::vector<int32_t>{c.given})) << c.draw;
    }
    // Without any replacement the bonus stays.
    bonus(2).idForRandomNoWeapon = bonus(4).idForRandomNoWeapon = -1;
    held(0) = Array<int32_t>(0);
    dispenser(0)->on_activate(character.get());
    // The unsuited bonus is handed out after all: with nobody else in its group, the player still
    // gets something.
    EXPECT_EQ(ids(held(0)), (std::vector<int32_t>{0}));
}

TEST_F(Dispensers, ACustomGameWithoutStackingKeepsOneElementPerMove)
{
    // Both elements act on the same moves, which is what brings them into conflict.
    for (int32_t id : {1, 2}) bonus(id).buffOnMove = MoveTypeEnum::allSpecial;
    bonus(1).buff = B::fire;
    bonus(2).buff = B::electric;
    // Damage is no element, so it must survive when the elements are sorted out.
    bonus(3).buff = B::damage;
    const auto character = game::get_character_by_player_id(0);
    held(0) = Array<int32_t>{1, 3};
    dispenser(2)->on_activate(character.get());
    EXPECT_EQ(ids(held(0)), (std::vector<int32_t>{1, 3, 2}));  // stacking outside custom games

    data.mode->run.isCustom = true;
    data.mode->run.customElementalStacking = false;
    held(0) = Array<int32_t>{1, 3};
    dispenser(2)->on_activate(character.get());
    // Electric pushes out fire, which acts on the same moves, while damage keeps its place and the
    // new bonus goes to the end.
    EXPECT_EQ(ids(held(0)), (std::vector<int32_t>{3, 2}));
}

TEST_F(Dispensers, AnAllyBonusSendsTheOldAllyAway)
{
    bonus(1).buff = B::ally;
    const auto character = game::get_character_by_player_id(0);
    const auto other = game::get_character_by_player_id(1);
    // Makes the second player's character pass for an ally that player 0 already has.
    other->spawnedByPlayerId = 0;
    dispenser(1)->on_activate(character.get());
    // The old ally is not removed on the spot but given a timer of 1, while the activator's own
    // timer stays at 0.
    EXPECT_EQ(other->autoDestructTimer, 1);
    EXPECT_EQ(character->autoDestructTimer, 0);
}

TEST_F(Dispensers, ABonusIdOutsideTheArrayGivesNothingButTheActivationGoesOn)
{
    const auto character = game::get_character_by_player_id(0);
    // The count itself is the first index past the end, where a comparison off by one would slip
    // through; 1000 is far beyond it.
    for (int32_t id : {utils::get_count(data.config->bonusArray), 1000}) {
        auto d = dispenser(id);
        d->on_activate(character.get());
        EXPECT_EQ(utils::get_count(held(0)), 0);
        // The dispenser is used up like one with a valid bonus, although nobody received anything.
        EXPECT_NE(d->state, ActivableInstance::StateEnum::idle);
        d->update();  // the icon of an unknown bonus plays nothing and breaks nothing
    }
}

TEST_F(Dispensers, TheIconIsMadeAndSwitchedByTheSimulation)
{
    bonus(1).iconAnim = String("damage");
    // Spawned without the helper, so its bonusId stays as the spawn left it and no icon is
    // expected.
    auto plain = level->spawn_activable(data.config->bonus, FixVec3(Fix::from_int(10), Fix(), -Fix::from_int(4)), -1, -1);
    auto d = dispenser(1);
    // Both need an update before the icon is looked at, since the icon is handled there.
    plain->update();
    d->update();
    EXPECT_EQ(plain->iconSprite, nullptr);
    ASSERT_NE(d->iconSprite, nullptr);
    EXPECT_EQ(d->iconSprite->AnimationName(), String("damage"));
    EXPECT_FALSE(d->iconSprite->finished);
}

TEST_F(Dispensers, ContinuesAndRevival)
{
    bonus(3).continueCount = 2;
    bonus(3).resuscitatePlayers = true;
    const auto character = game::get_character_by_player_id(0);
    // Read beforehand so that the test holds whatever number of continues the game starts with.
    const int32_t before = data.state->playerStateArray[0].continues;
    dispenser(3)->on_activate(character.get());
    EXPECT_EQ(data.state->playerStateArray[0].continues, before + 2);
}

TEST_F(Dispensers, ThePortalTakesThePlayersToTheNextWave)
{
    // Set on the shared data before the spawn; this flag is what makes the activable a portal to
    // the next wave.
    data.config->portal.get()->isSurvivalPortal = true;
    const int32_t wave = level->survivalWaveId;
    // The 30 is its time to appear, in updates. An activation before it has run out is ignored,
    // and the loop below uses up exactly that time.
    auto portal = level->spawn_activable(data.config->portal, FixVec3(Fix::from_int(24), Fix(), -Fix::from_int(4)), 30, -1);
    portal->on_activate(nullptr);
    EXPECT_EQ(level->survivalWaveId, wave);  // still appearing
    for (int32_t f = 0; f < 30; ++f) portal->update();
    portal->on_activate(nullptr);
    EXPECT_EQ(level->survivalWaveId, wave + 1);
    // The new wave starts from its first event instead of carrying on with the old wave's count.
    EXPECT_EQ(level->survivalEventId, 0);
}

}  // namespace

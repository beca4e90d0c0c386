// A thrown weapon reaching a fighter: a player who pressed pickup just
// before catches it (the flight ends, the weapon in hand, no drop for a
// while), one who pressed too long ago is struck, a fighter with a break
// move smashes it out of the air; the thrower's durability rate wears it.
// A fighter wanting a weapon takes a dropped one within its reach.
#include "fighter_stage.h"

#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

namespace {

// The stage shared by the three tests: a thrower spawned with -1 and a catcher spawned with 0
// stand three units apart at one depth, and the bat deals 10 damage and loses 30 life on a hit.
// The tests call the hit and pickup steps directly instead of running frames, so each sets the
// press age and the current character itself.
class ThrownWeaponCatch : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"Thrown", 4}, {"Smash", 10}, {"StandHitHigh", 30}});
        // The bat uses the fighter's sprite too, so both animations get a box, 1 wide and 3 high,
        // before the sprite is told it was modified.
        for (const char* name : {"Stand", "Thrown"}) {
            AnimatedSpriteData::Box_s box;
            box.box = BoundingBox2d_s(-0.5f, 0, 0.5f, 3);
            box.type = CollisionBoxEnum::hurtOverride;
            box.duration = 6;
            sprite->get_animation(String(name))->boxArray = Array<AnimatedSpriteData::Box_s>{box};
        }
        sprite->on_root_asset_modified("Sprites/fighter");
        data->maxLife = Fix::from_int(100);
        bat = std::make_shared<PickupData>();
        bat->spriteRef.set_Path("Sprites/fighter");
        bat->weapon = std::make_shared<WeaponData>();
        bat->weapon->thrownHit = std::make_shared<CharacterData::Hit>();
        bat->weapon->thrownHit->damages = Fix::from_int(10);
        bat->weapon->thrownHit->damageOnWeapon = Fix::from_int(30);
        put("Pickups/bat", bat);
        thrower = spawn(-1, {Fix::from_int(2), Fix(), Fix::from_int(-2)});
        catcher = spawn(0, {Fix::from_int(5), Fix(), Fix::from_int(-2)});
        // Turned towards lower x, where the thrower stands.
        catcher->change_direction(Fix::from_int(-1));
    }

    // A bat flying into the catcher, thrown by the thrower.
    std::shared_ptr<ThrownPickup> throw_at_catcher()
    {
        // The pickup starts at the weapon's full life, so the wear checked later is counted from
        // there.
        auto pickup = LevelState::create_pickup(AssetRef_s<PickupData>(String("Pickups/bat")));
        pickup->life = bat->weapon->maxLife;
        // Spawned at the catcher's own position, so one update_hits meets it without any flight.
        auto thrown = level->spawn_thrown_pickup(*thrower, pickup, false, catcher->Position(), FixVec3(), false);
        // The catcher is the current character only while its hurt box is updated; leaving it set
        // would carry over into the update_hits that follows.
        game::character = catcher;
        catcher->update_hurt_box();
        game::character = nullptr;
        return thrown;
    }

    // Sets the age of the press directly. The cast needs a player's controller, so it holds for
    // the catcher only.
    void pressed_pickup(int32_t framesAgo)
    {
        static_cast<PlayerCharacterController&>(*catcher->controller).timeSinceLastPressedPickup = framesAgo;
    }

    std::shared_ptr<PickupData> bat;
    std::shared_ptr<Character> thrower;
    std::shared_ptr<Character> catcher;
};

TEST_F(ThrownWeaponCatch, APressJustBeforeCatchesTheWeaponAndALateOneTakesTheHit)
{
    // 19 is the oldest press that still catches; 20 below is the first that does not.
    pressed_pickup(19);
    auto thrown = throw_at_catcher();
    // The flag is static and outlives a call, so it is cleared before update_hits and again after
    // the check; otherwise the second throw would read the first one's result.
    PhysicalObjectBase::contextIsDestroyed = false;
    thrown->update_hits();
    EXPECT_TRUE(PhysicalObjectBase::contextIsDestroyed) << "the flight ends";
    PhysicalObjectBase::contextIsDestroyed = false;
    EXPECT_EQ(catcher->heldPickup, thrown->get_Pickup());
    EXPECT_EQ(catcher->canNotDropPickupTimer, game::Config().canNotDropAfterCatchPickupDuration);
    EXPECT_EQ(catcher->life, Fix::from_int(100));

    // The hand is emptied so that only the age of the press can explain the missed catch.
    catcher->heldPickup = nullptr;
    pressed_pickup(20);
    thrown = throw_at_catcher();
    thrown->update_hits();
    EXPECT_FALSE(PhysicalObjectBase::contextIsDestroyed);
    EXPECT_FALSE(catcher->heldPickup);
    EXPECT_LT(catcher->life, Fix::from_int(100)) << "struck";
    // 100 at the start less the hit's 30 leaves 70.
    EXPECT_EQ(thrown->get_Pickup()->life, Fix::from_int(70)) << "an enemy's throw wears at the full rate";
}

TEST_F(ThrownWeaponCatch, ABreakMoveSmashesTheWeaponOutOfTheAir)
{
    auto smash = add_move("Smash", C::None, StanceEnum::stand);
    data->breakWeaponMoveName = String("Smash");
    rebuild();
    // Far too old to catch, so the break move alone decides the outcome.
    pressed_pickup(999);
    auto thrown = throw_at_catcher();
    thrown->update_hits();
    EXPECT_EQ(catcher->life, Fix::from_int(100));
    EXPECT_TRUE(catcher->state_is(K::StandMove));
    EXPECT_EQ(catcher->CurrentMoveData(), smash);
    // The smash takes all of the weapon's life, not just the 30 of an ordinary hit.
    EXPECT_EQ(thrown->get_Pickup()->life, Fix());
    EXPECT_TRUE(thrown->dropped) << "bounced away";
    EXPECT_LT(thrown->speed.x, Fix()) << "away from the pickup's facing";
}

// Each refusal is set up alone and undone before the next, so each has a single cause. A press may
// be at most 9 old here, against 19 for catching in flight.
TEST_F(ThrownWeaponCatch, AFighterWantingAWeaponTakesADroppedOneWithinReachButNotOneInFlight)
{
    auto thrown = throw_at_catcher();
    game::character = catcher;
    CharacterState& state = *catcher->state;
    pressed_pickup(10);
    EXPECT_FALSE(state.try_pickup_dropped_weapon()) << "the press is too old";
    pressed_pickup(9);
    EXPECT_FALSE(state.try_pickup_dropped_weapon()) << "in flight, with no acceleration of its own";
    thrown->dropped = true;
    data->canPickupWeapons = false;
    EXPECT_FALSE(state.try_pickup_dropped_weapon()) << "a fighter that takes no weapons";
    data->canPickupWeapons = true;
    thrown->get_Pickup()->life = Fix();
    EXPECT_FALSE(state.try_pickup_dropped_weapon()) << "a broken weapon";
    // The smallest whole life is enough for the weapon to be taken.
    thrown->get_Pickup()->life = Fix::from_int(1);

    const auto& objects = level->physicalObjectList;
    // Checked first, so that its absence afterwards shows the pickup removed it.
    ASSERT_TRUE(objects.Contains(thrown));
    EXPECT_TRUE(state.try_pickup_dropped_weapon());
    EXPECT_EQ(catcher->heldPickup, thrown->get_Pickup());
    EXPECT_FALSE(objects.Contains(thrown)) << "the thrown object leaves the level";
    EXPECT_EQ(catcher->canNotDropPickupTimer, game::Config().canNotDropAfterCatchPickupDuration);
    EXPECT_FALSE(state.try_pickup_dropped_weapon()) << "the hand is full";
    // Cleared so that the catcher does not stay the current character after this test.
    game::character = nullptr;
}

}  // namespace

// The character kinds of special moves that bring projectiles and weapons
// into play: projectiles in a volley, for everybody, refused over a hole;
// a throw of the weapon in hand; the weapons on screen taken under control.
#include "gameplay/camera.h"
#include "gameplay/fighter_stage.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/character_commands.h"
#include "schema/function_kind_table.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/weapon_data.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Runs the commands that put projectiles and weapons into a level, then looks through the level's
// object and pickup lists for what came out. SetUp stores a projectile and a bat under asset
// paths, because the commands and bat() find them by path. The fighter stands at x 10, and the
// expected positions are counted from there. All bats share one data object, so a test can change
// the weapon's rules while a bat is already in hand.
class CharacterWeaponKinds : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        scripting::install();
        auto blast = std::make_shared<ProjectileData>();
        blast->spriteRef.set_Path("Sprites/fighter");
        put("Projectiles/blast", blast);
        weapon = std::make_shared<PickupData>();
        weapon->weapon = std::make_shared<WeaponData>();
        weapon->weapon->throwSpeed = FixVec2(Fix::from_int(1), Fix());
        put("Pickups/bat", weapon);
        fighter = spawn(0, FixVec3(Fix::from_int(10), Fix(), Fix::from_int(-3)));
    }
    void TearDown() override
    {
        // Empties the shared command table so that no later test runs with this one's commands.
        function_kinds::install(function_kinds::Table{});
        FighterStage::TearDown();
    }

    void run(FunctionData& kind)
    {
        // The global is set for the length of the call only and cleared below, so checks made
        // afterwards run without an acting character.
        game::character = fighter;
        FunctionContext_s context;
        context.character = fighter.get();
        kind.execute(context);
        game::character = nullptr;
    }

    // Keeps the order of the level's object list, so the index of a result is also its place in
    // the volley.
    std::vector<std::shared_ptr<ProjectileInstance>> projectiles() const
    {
        std::vector<std::shared_ptr<ProjectileInstance>> found;
        for (const auto& object : level->physicalObjectList)
            if (auto p = std::dynamic_pointer_cast<ProjectileInstance>(object)) found.push_back(p);
        return found;
    }

    // Makes a new instance on each call, with full life taken from the shared weapon data.
    std::shared_ptr<PickupInstance> bat() const
    {
        auto pickup = LevelState::create_pickup(AssetRef_s<PickupData>(String("Pickups/bat")));
        pickup->life = weapon->weapon->maxLife;
        return pickup;
    }

    // The data behind every bat. A change here, such as to forcePickup, also reaches bats made
    // earlier.
    std::shared_ptr<PickupData> weapon;
    std::shared_ptr<Character> fighter;
};

TEST_F(CharacterWeaponKinds, ProjectilesComeInAVolleyOfDelaysFromTheCharacter)
{
    FunctionData::chr_spawn_projectile kind;
    kind.dataRef.set_Path("Projectiles/blast");
    kind.offset = FixVec3(Fix::from_int(2), Fix::from_int(1), Fix());
    kind.speed = FixVec3(Fix::from_int(1), Fix(), Fix());
    kind.period = 30;
    // Facing left mirrors both offset and speed: x is 10 - 2 = 8 and the speed becomes -1, while
    // the height of 1 is unaffected.
    fighter->change_direction(Fix::from_int(-1));
    struct Case {
        int32_t quantity;
        std::vector<int32_t> delays;
    };
    // A single projectile waits one whole period of 30. In a volley of three the first comes at
    // once and the others follow at 30 and 60.
    for (const Case& c : {Case{1, {30}}, Case{3, {0, 30, 60}}}) {
        // Drops the objects of the previous case, which projectiles() would otherwise count again.
        level->physicalObjectList.Clear();
        kind.quantity = c.quantity;
        run(kind);
        std::vector<int32_t> delays;
        for (const auto& p : projectiles()) {
            delays.push_back(p->delayTimer);
            EXPECT_EQ(p->Position(), FixVec3(Fix::from_int(8), Fix::from_int(1), Fix::from_int(-3)));
            EXPECT_EQ(p->speed.x, Fix::from_int(-1)) << "the speed follows the facing";
            // Team and player are taken from the character that fires.
            EXPECT_EQ(p->teamId, fighter->teamId);
            EXPECT_EQ(p->playerId, 0);
        }
        EXPECT_EQ(delays, c.delays);
    }
}

TEST_F(CharacterWeaponKinds, AHugeVolleyFromDataIsBoundedAndItsDelaysDoNotOverflow)
{
    FunctionData::chr_spawn_projectile kind;
    kind.dataRef.set_Path("Projectiles/blast");
    // Far more than may be spawned: the volley is cut to 256, and the checks below expect a single
    // log line for it.
    kind.quantity = 2000000000;
    kind.period = 30000000;
    const LogLinesSince log;
    run(kind);
    const auto spawned = projectiles();
    ASSERT_EQ(spawned.size(), 256u);
    EXPECT_EQ(spawned[1]->delayTimer, 30000000);
    // 255 * 30000000 is 7650000000, well past what 32 bits hold, so the delay stops at the largest
    // value instead of wrapping to a wrong or negative one.
    EXPECT_EQ(spawned[255]->delayTimer, std::numeric_limits<int32_t>::max());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("chr_spawn_projectile"), std::string::npos) << log.lines()[0];
}

TEST_F(CharacterWeaponKinds, AProjectileForEverybodyOrOverAHole)
{
    FunctionData::chr_spawn_projectile kind;
    kind.dataRef.set_Path("Projectiles/blast");
    kind.damagesAllCharacters = true;
    run(kind);
    ASSERT_EQ(projectiles().size(), 1u);
    // A projectile meant for everybody no longer carries the team of its thrower.
    EXPECT_EQ(projectiles()[0]->teamId, 98);

    level->physicalObjectList.Clear();
    // The hole lies around the fighter, and with no offset set the projectile would appear right
    // where he stands.
    add_zone(DecorZoneEnum::hole, {{9, 2}, {9, 4}, {11, 4}, {11, 2}});
    kind.canSpawnOutsideOfWalkable = false;
    run(kind);
    EXPECT_TRUE(projectiles().empty()) << "over a hole";
    // Same spot and same hole: only the flag decides whether the projectile appears.
    kind.canSpawnOutsideOfWalkable = true;
    run(kind);
    EXPECT_EQ(projectiles().size(), 1u);
}

TEST_F(CharacterWeaponKinds, AThrowEmptiesTheHandAndNeverHitsTheThrower)
{
    FunctionData::chr_throw_weapon kind;
    kind.additionalSpeedZ = Fix::from_int(1);
    kind.onlyIfNotForcedPickup = true;
    // The flag and the command's condition work together: the throw is refused only because both
    // are set.
    weapon->forcePickup = true;
    fighter->heldPickup = bat();
    run(kind);
    EXPECT_TRUE(fighter->heldPickup) << "a forced pickup stays in hand";

    // The bat in hand reads the same data, so clearing the flag is enough to let it go.
    weapon->forcePickup = false;
    const size_t before = level->physicalObjectList.Count();
    run(kind);
    EXPECT_FALSE(fighter->heldPickup);
    ASSERT_EQ(level->physicalObjectList.Count(), before + 1);
    // The new object was added at the end of the list, so the last entry is the thrown bat.
    auto thrown = std::dynamic_pointer_cast<ThrownPickup>(level->physicalObjectList[level->physicalObjectList.Count() - 1]);
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(thrown->dropped);
    // The throw speed (1, 0) gives x and y, and the command adds 1 for z.
    EXPECT_EQ(thrown->speed, FixVec3(Fix::from_int(1), Fix(), Fix::from_int(1))) << "the weapon's throw speed, plus z";
    // The thrower is listed as already hit from the start, which keeps his own weapon from
    // striking him.
    EXPECT_TRUE(thrown->hitObjectList.Contains(fighter->uid));

    // A drop speed drops it, the vertical part scaled by the tuning.
    fighter->heldPickup = bat();
    kind.additionalSpeedZ = Fix();
    // A drop speed replaces the weapon's throw speed. Its vertical 2 times the multiplier of 2 set
    // below gives 4.
    kind.dropSpeed = FixVec2(Fix::from_int(1), Fix::from_int(2));
    root->gameplay->hitVerticalForceMultiplier = Fix::from_int(2);
    run(kind);
    thrown = std::dynamic_pointer_cast<ThrownPickup>(level->physicalObjectList[level->physicalObjectList.Count() - 1]);
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(thrown->dropped);
    EXPECT_EQ(thrown->speed.y, Fix::from_int(4));
    // Unlike a throw, a drop starts with an empty hit list.
    EXPECT_EQ(thrown->hitObjectList.Count(), 0);
}

TEST_F(CharacterWeaponKinds, ControlTakesOnlyTheWeaponsOnScreenOutOfThePickupList)
{
    auto food = std::make_shared<PickupData>();
    put("Pickups/food", food);
    auto onScreen = bat();
    onScreen->position = FixVec3(Fix::from_int(10), Fix(), Fix::from_int(-3));
    auto meal = LevelState::create_pickup(AssetRef_s<PickupData>(String("Pickups/food")));
    // The meal lies exactly where the bat does, so only its lack of weapon data can keep it out.
    meal->position = onScreen->position;
    auto farAway = bat();
    farAway->position = FixVec3(Fix::from_int(500), Fix(), Fix::from_int(-3));
    level->pickupList = List<std::shared_ptr<PickupInstance>>{meal, onScreen, farAway};
    auto camera = std::make_shared<Camera>();
    camera->position.x = Fix::from_int(10);
    level->cameraList.Add(camera);
    // Makes sure the camera really separates the two bats; otherwise the checks after the command
    // would prove nothing.
    ASSERT_TRUE(onScreen->is_in_camera());
    ASSERT_FALSE(farAway->is_in_camera());

    FunctionData::chr_control_weapons kind;
    run(kind);
    // The meal and the distant bat stay behind as ordinary pickups.
    EXPECT_EQ(level->pickupList.Count(), 2);
    EXPECT_FALSE(level->pickupList.Contains(onScreen));
    // Counted because the checks inside the loop would pass unnoticed if no weapon had been taken.
    int32_t controlled = 0;
    for (const auto& object : level->physicalObjectList)
        if (auto t = std::dynamic_pointer_cast<ThrownPickup>(object)) {
            ++controlled;
            // The pickup itself moves into the thrown object, so it is the same instance and not a
            // copy.
            EXPECT_EQ(t->get_Pickup(), onScreen);
            EXPECT_EQ(t->controlledSpeed, kind.speed);
            EXPECT_EQ(t->controlledStep, 1);
        }
    EXPECT_EQ(controlled, 1);
}

}  // namespace

// The stored form of level-object definitions: pickups and their weapons,
// projectiles, damage areas and walls, hazards, destroyables, balls and
// activables.
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/weapon_data.h"

#include "support/record_test.h"
#include "support/proto_fields.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Hit = CharacterData::Hit;

class ObjectDefinitions : public RecordTest {
protected:
    // Reads through a shared pointer, the same form the tests write, so a record can go out and
    // come back without conversion.
    template <class T>
    static std::shared_ptr<T> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<T>>(bytes);
    }
};

// Gives a hit a whole-number damage, so that hits in one list differ from one another.
std::shared_ptr<Hit> hit_of_damage(int32_t damage)
{
    auto hit = std::make_shared<Hit>();
    hit->damages = Fix::from_int(damage);
    return hit;
}

TEST_F(ObjectDefinitions, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    // The nested animation and force-hit records are listed in their own right, so a fault in one
    // shows up directly and not just through the hazard or ball that contains it.
    for (const Type* type :
         {type_of<PickupData>(), type_of<WeaponData>(), type_of<ProjectileData>(), type_of<DamageAreaData>(),
          type_of<DamageWallData>(), type_of<HazardData>(), type_of<HazardData::AnimationData_s>(),
          type_of<DestroyableObjectData>(), type_of<BallData>(), type_of<BallData::ForceHit_s>(),
          type_of<ActivableData>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(ObjectDefinitions, AnEmptyMessageGivesTheInitialValues)
{
    // Zero bytes form a valid message with no fields. Whatever the object holds after reading is
    // therefore what it started with, which is also what a stored record gets for a field it
    // lacks.
    const auto weapon = read<WeaponData>("");
    const auto pickup = read<PickupData>("");
    const auto area = read<DamageAreaData>("");
    const auto wall = read<DamageWallData>("");
    const auto destroyable = read<DestroyableObjectData>("");
    const auto ball = read<BallData>("");
    const auto activable = read<ActivableData>("");
    const auto projectile = read<ProjectileData>("");
    EXPECT_EQ(weapon->displayName, "WeaponName");
    EXPECT_EQ(weapon->breakFeedback.Path(), "Feedbacks/FxWeaponBreak");
    EXPECT_EQ(weapon->bounceFeedback.Path(), "Feedbacks/FxWeaponBounce");
    EXPECT_EQ(destroyable->destroyedFeedbackRef.Path(), "Feedbacks/FxDestroyableDestroyed");
    // Fixed-point values are compared as raw integers, so a difference of one unit fails: 52429
    // does not pass as 52428. The 64-bit columns let raw values, plain integers and enum values
    // share one table.
    const struct {
        const char* member;
        int64_t value;
        int64_t expected;
    } cases[] = {
        {"weapon throwSpeed.x", weapon->throwSpeed.x.raw, 13107},
        {"weapon throwBounceGravityMultiplier", weapon->throwBounceGravityMultiplier.raw, 52429},
        {"weapon hitBoxHalfDepth", weapon->hitBoxHalfDepth.raw, 19661},
        {"weapon onGroundExplosionTimerActivationBox.y", weapon->onGroundExplosionTimerActivationBox.y.raw, -65536},
        {"weapon applyBonusId", weapon->applyBonusId, -1},
        {"pickup groundSize.x", pickup->groundSize.x.raw, 2 * 65536},
        {"pickup trainingSpawnerIndex", pickup->trainingSpawnerIndex, -1},
        {"projectile veritcalOscillationFrequency", projectile->veritcalOscillationFrequency.raw, 0xc000},
        {"projectile enemyKilledCountForFunction", projectile->enemyKilledCountForFunction, 3},
        {"area ellipseRadiusMax.y", area->ellipseRadiusMax.y.raw, 0x18000},
        {"area layer", static_cast<int64_t>(area->layer), 3},
        {"area toxicDamagePerFrameForEnemiesOverride", area->toxicDamagePerFrameForEnemiesOverride.raw, -65536},
        {"wall layer", static_cast<int64_t>(wall->layer), 3},
        {"destroyable overrideHalfDepth", destroyable->overrideHalfDepth.raw, -65536},
        {"ball drag", ball->drag.raw, 58982},
        {"ball maxVelocityPerHit", ball->maxVelocityPerHit.raw, 1311},
        {"activable activationBox.min.x", activable->activationBox.min.x.raw, -65536},
        {"activable activationBox.max.y", activable->activationBox.max.y.raw, 65536},
        {"activable deactivateTimerDuration", activable->deactivateTimerDuration, -1},
    };
    // The member name is printed on failure, since all rows share this one check.
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.member;
    EXPECT_EQ(pickup->weapon, nullptr);
    EXPECT_EQ(area->hit, nullptr);
    // Unlike the pickup's weapon and the area's hit, the wall's hit exists from the start. It is
    // compared by content with a new hit, because the two pointers can never be equal.
    ASSERT_NE(wall->hit, nullptr);
    EXPECT_TRUE(reflection::deep_equals(wall->hit, std::make_shared<Hit>()));
    EXPECT_EQ(ball->hitByForce.Length(), 0);
}

TEST_F(ObjectDefinitions, ValuesHaveTheirStoredBytes)
{
    // An unset reference is a sub-message holding an empty path; no weapon, no field 3.
    const std::string pickup = proto_write(std::make_shared<PickupData>());
    // Pins the first twelve bytes, four each for fields 1, 2 and 4; further fields may follow. Tag
    // 0x22 (4 * 8 + 2) comes straight after field 2, which is what shows the gap where the weapon
    // would be.
    EXPECT_EQ(pickup.substr(0, 12), proto_bytes({0x0A, 0x02, 0x0A, 0x00, 0x12, 0x02, 0x08, 0x00, 0x22, 0x02, 0x0A, 0x00}));
    EXPECT_EQ(read<PickupData>(pickup)->feedbackRef.path, "");
    EXPECT_EQ(read<PickupData>(pickup)->weapon, nullptr);

    // The one float of a damage area is a fixed 32-bit field.
    auto area = std::make_shared<DamageAreaData>();
    area->outerScaleFalloff = 0.5f;
    const std::string bytes = proto_write(area);
    // The tag is the varint 0x85 0x01, or 133 = 16 * 8 + 5: field 16, wire type 5. The four bytes
    // after it are 0.5 in little-endian order, 0x3F000000. Since 0.5 is exact in binary, the value
    // read back can be compared for equality.
    EXPECT_NE(bytes.find(proto_bytes({0x85, 0x01, 0x00, 0x00, 0x00, 0x3F})), std::string::npos);
    EXPECT_EQ(read<DamageAreaData>(bytes)->outerScaleFalloff, 0.5f);
}

TEST_F(ObjectDefinitions, AWeaponsHitsAreTheLastRunAndSkipNulls)
{
    auto weapon = std::make_shared<WeaponData>();
    // The null sits between two hits, so dropping it moves the later one forward: three entries
    // are written as two, and the length does not survive the round trip.
    weapon->hitArray = Array<std::shared_ptr<Hit>>{hit_of_damage(1), nullptr, hit_of_damage(2)};
    const std::string twoHits = proto_write(weapon);
    const std::vector<int32_t> fields = field_numbers(twoHits);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 23), 2);
    ASSERT_EQ(read<WeaponData>(twoHits)->hitArray.Length(), 2);

    // Field 23, then field 1, then field 23 twice: the second run alone.
    const std::string runs = proto_bytes({0xBA, 0x01, 0x05, 0x0A, 0x03, 0x08, 0x80, 0x01, 0x08, 0x02,  //
                                          0xBA, 0x01, 0x00, 0xBA, 0x01, 0x00});
    // Tag 0xBA 0x01 is 186 = 23 * 8 + 2. The first run holds one hit, 0x08 0x02 then sets the
    // weapon type, and two empty hits follow. Appending across the interruption would give three
    // hits; restarting gives two.
    const auto lastRun = read<WeaponData>(runs);
    EXPECT_EQ(lastRun->type, WeaponTypeEnum::bat);
    ASSERT_EQ(lastRun->hitArray.Length(), 2);
    // This hit was read from a zero-length message, so its damage of 1 is the initial value and
    // not something taken from the dropped first run.
    EXPECT_EQ(lastRun->hitArray[0]->damages, Fix::from_int(1));

    // Fields 2 and 27 belong to no member and are skipped, as 10 and 12 of a damage area.
    EXPECT_EQ(read<WeaponData>(proto_bytes({0x10, 0x05, 0xDA, 0x01, 0x00}))->maxLife,
              Fix::from_int(100));
    // Tag 0x50 is field 10 with a varint, 0x62 is field 12 with length 0, and 0x18 is field 3, the
    // idle duration. Getting 7 shows that each skipped field used up exactly its own bytes; one
    // byte too many or too few would misread the next tag.
    EXPECT_EQ(read<DamageAreaData>(proto_bytes({0x50, 0x05, 0x62, 0x00, 0x18, 0x07}))->idleDuration, 7);
}

TEST_F(ObjectDefinitions, AStoredForceHitWithoutItsHitKeepsTheConstructorsAndNullForcesAreSkipped)
{
    auto ball = std::make_shared<BallData>();
    auto strong = std::make_shared<BallData::ForceHit_s>();
    strong->force = 50;
    // The null comes first, so the remaining entry moves from index 1 to index 0.
    ball->hitByForce = Array<std::shared_ptr<BallData::ForceHit_s>>{nullptr, strong};
    const auto back = read<BallData>(proto_write(ball));
    ASSERT_EQ(back->hitByForce.Length(), 1);
    EXPECT_EQ(back->hitByForce[0]->force, 50);

    // Tag 0x32 is field 6 with a two-byte entry that sets just its field 1, to 7. The hit is
    // absent from the bytes, so the one made by the constructor must still be there, and callers
    // can use it without a null check.
    const auto onlyForce = read<BallData>(proto_bytes({0x32, 0x02, 0x08, 0x07}));
    ASSERT_EQ(onlyForce->hitByForce.Length(), 1);
    ASSERT_NE(onlyForce->hitByForce[0]->hit, nullptr);
    EXPECT_TRUE(reflection::deep_equals(onlyForce->hitByForce[0]->hit, std::make_shared<Hit>()));
}

TEST_F(ObjectDefinitions, EveryHazardAnimationIsWrittenNamedOrNot)
{
    auto hazard = std::make_shared<HazardData>();
    HazardData::AnimationData_s named;
    named.set_Name("Idle");
    named.hitArray = Array<std::shared_ptr<Hit>>{hit_of_damage(4), nullptr};
    // Animations are held by value, so a blank one is still an entry and keeps its place: the
    // named one after it stays at index 2. The null inside the hit list is dropped as elsewhere,
    // leaving one hit of two.
    hazard->animationHitArray = Array<HazardData::AnimationData_s>{named, HazardData::AnimationData_s{}, named};
    const std::string bytes = proto_write(hazard);
    const std::vector<int32_t> fields = field_numbers(bytes);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 4), 3);
    const auto back = read<HazardData>(bytes);
    ASSERT_EQ(back->animationHitArray.Length(), 3);
    EXPECT_TRUE(back->animationHitArray[1].Name().is_null());
    EXPECT_EQ(back->animationHitArray[2].Name(), "Idle");
    EXPECT_EQ(back->animationHitArray[0].hitArray.Length(), 1);
    // A blank animation still writes fields 3, 4 and 5, but nothing for its name. That absence is
    // how the name comes back as null rather than as empty text.
    EXPECT_TRUE(field_numbers(proto_write(HazardData::AnimationData_s{})) == (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(ObjectDefinitions, AnUnsetTextIsNotWrittenAndAnEmptyOneIs)
{
    auto destroyable = std::make_shared<DestroyableObjectData>();
    // Null and empty text mean different things here, and only the presence of field 21 tells them
    // apart.
    std::vector<int32_t> fields = field_numbers(proto_write(destroyable));
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 21), 0);
    destroyable->destroyedSoundEventOverride = "";
    // Tag 0xAA 0x01 is 170 = 21 * 8 + 2, followed by length 0. Dropping empty text to save these
    // three bytes would turn it into null on reading.
    EXPECT_NE(proto_write(destroyable).find(proto_bytes({0xAA, 0x01, 0x00})), std::string::npos);
    EXPECT_EQ(read<DestroyableObjectData>(proto_write(destroyable))->destroyedSoundEventOverride, "");
}

}  // namespace

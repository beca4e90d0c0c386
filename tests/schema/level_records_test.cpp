// The camera target, the level's run-time records, level-object references and the
// decor condition: round trips as constructed and populated, constructor
// values read from empty messages, and their documented bytes.
#include "persistence/reflection.h"
#include "schema/camera_target.h"
#include "schema/decor/decor_condition.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"
#include "schema/level_runtime_records.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

// Shares the model set-up of the level object tests. It runs before each test, so none depends on
// what another has installed.
class LevelRecords : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

TEST_F(LevelRecords, EveryRecordAsConstructedAndPopulated)
{
    // The list is kept by hand, so a new record is covered only once it is added here. Each
    // LevelObjectRef_s instantiation is a separate type and needs its own line.
    const std::vector<const Type*> records = {
        type_of<CameraTarget>(),
        type_of<TriggerInstance_s>(),
        type_of<TimelineInstance_s>(),
        type_of<CharacterSpawnerInstance_s>(),
        type_of<ZoneInstance_s>(),
        type_of<AiPositionInstance_s>(),
        type_of<DecorCondition>(),
        type_of<LevelObjectRef_s<LevelObject::CameraTrigger>>(),
        type_of<LevelObjectRef_s<LevelObject::CharacterSpawner>>(),
        type_of<LevelObjectRef_s<LevelObject::CharacterTrigger>>(),
        type_of<LevelObjectRef_s<LevelObject::CustomTrigger>>(),
        type_of<LevelObjectRef_s<LevelObject::HazardSpawner>>(),
        type_of<LevelObjectRef_s<LevelObject::PhysicalObjectSpawner>>(),
        type_of<LevelObjectRef_s<LevelObject::PickupSpawner>>(),
        type_of<LevelObjectRef_s<LevelObject::PlayerStartGrid>>(),
        type_of<LevelObjectRef_s<LevelObject::Timeline>>(),
    };
    for (const Type* type : records) {
        // These records have no kinds, so the declared type is the record's own. The populated
        // copy matters because a member that is never written would go unnoticed at its default.
        expect_round_trip(reflection::create_instance(type), type);
        expect_round_trip(populated_record(type), type);
    }
}

TEST_F(LevelRecords, ACameraTargetReadFromAnEmptyMessageHoldsTheConstructorsValues)
{
    const auto target = proto_read<std::shared_ptr<CameraTarget>>("");
    // Raw values are compared because 10.8 and 0.2 have no exact form in 16 fractional bits:
    // 0x000ACCCC is 10 + 52428/65536, and 0x3333 is 13107/65536, both just below the decimal
    // number.
    EXPECT_EQ(target->sizeY.raw, 0x000ACCCC);
    EXPECT_EQ(target->dampingFactor.raw, 0x3333);
    EXPECT_EQ(target->maxSpeed, Fix::One);
}

TEST_F(LevelRecords, RunTimeRecordsWriteEveryMember)
{
    // Zero and false are written out as well, so a default record is four bytes long and not
    // empty.
    EXPECT_EQ(proto_write(TriggerInstance_s{}), proto_bytes({0x08, 0x00, 0x10, 0x00}));
    EXPECT_FALSE(proto_read<TriggerInstance_s>("").triggered);
    // A time of -1 is extended to 64 bits and takes ten bytes, nine FF and one 01. The false and
    // the 0 follow as fields 2 and 3.
    EXPECT_EQ(proto_write(TimelineInstance_s{-1, false, 0}),
              proto_bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x10, 0x00, 0x18, 0x00}));
    EXPECT_EQ(proto_read<TimelineInstance_s>(proto_write(TimelineInstance_s{-1, true, 2})).time, -1);
    EXPECT_EQ(proto_write(CharacterSpawnerInstance_s{}), proto_bytes({0x08, 0x00}));
}

TEST_F(LevelRecords, AReferenceWritesItsPathOnlyWhenSet)
{
    using Ref = LevelObjectRef_s<LevelObject::Timeline>;
    // Null and empty paths stay distinct: null writes nothing, while an empty string writes its
    // key and a length of 0. Reading keeps the difference in both directions.
    EXPECT_EQ(proto_write(Ref{}), "");
    EXPECT_TRUE(proto_read<Ref>("").path.is_null());
    Ref empty;
    empty.path = String("");
    EXPECT_EQ(proto_write(empty), proto_bytes({0x0A, 0x00}));
    EXPECT_EQ(proto_read<Ref>(proto_bytes({0x0A, 0x00})).path, "");
    EXPECT_FALSE(proto_read<Ref>(proto_bytes({0x0A, 0x00})).path.is_null());
    // When a plain field appears twice, the later value wins, so "b" replaces "a" and is not
    // joined to it.
    EXPECT_EQ(proto_read<Ref>(proto_bytes({0x0A, 0x01, 'a', 0x0A, 0x01, 'b'})).path, "b");
}

TEST_F(LevelRecords, ADecorConditionReadFromAnEmptyMessageAcceptsAnyStep)
{
    const auto condition = proto_read<std::shared_ptr<DecorCondition>>("");
    EXPECT_EQ(condition->step, -1);
    EXPECT_TRUE(condition->tagName.is_null());
    EXPECT_TRUE(condition->tagValues.is_null());
    // The null name and the null values add no bytes. What remains is the step, -1 in ten bytes,
    // and a 0 in field 4.
    EXPECT_EQ(proto_write(condition), proto_bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x20, 0x00}));
}

}  // namespace

// Every command kind, as its constructor makes it and populated (each member
// off its constructor's value), survives the wire, deep copy and equality;
// an empty kind part reads back the constructor's values, which are checked
// against the documented non-zero defaults. Command instances likewise.
#include "persistence/reflection.h"
#include "schema/commands/command_kinds.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"

#include <gtest/gtest.h>

namespace {

class CommandRoundTrip : public testing::Test {
protected:
    // The tests look types up and read messages through the record model, so it has to be in place
    // before each body runs.
    void SetUp() override { test_support::install_asset_record_model(); }
};

// The command record whose only field is an empty part of the kind.
std::string empty_kind_part(int32_t number)
{
    // A key is the field number shifted left by three, with the wire type in the low bits; 2 means
    // length-delimited. Number 1 gives 0x0A and 15 gives 0x7A, and from 16 on the key no longer
    // fits in seven bits.
    const uint32_t key = static_cast<uint32_t>(number) << 3 | 2;
    // Writes the key as a varint, low seven bits first, with 0x80 marking that another byte
    // follows, and then a length of 0. For 44 the key is 354, giving 0xE2 0x02 0x00. Two bytes are
    // enough up to number 2047.
    return key < 0x80 ? proto_bytes({static_cast<int>(key), 0})
                      : proto_bytes({static_cast<int>((key & 0x7F) | 0x80), static_cast<int>(key >> 7), 0});
}

// Both trips declare the record as FunctionData, so the reader has to find the concrete kind from
// its number.
TEST_F(CommandRoundTrip, EveryKindAsConstructedAndPopulated)
{
    const auto kinds = reflection::get_instantiable_derived_class_array(type_of<FunctionData>());
    // Without the count, an empty array would let the loop pass with nothing checked.
    ASSERT_EQ(kinds.Length(), 113);
    for (const auto& kind : kinds) {
        const Object fresh = reflection::create_instance(kind.type);
        const Object populated = populated_record(kind.type);
        // A member still at its constructor's value would prove nothing: if the writer dropped it,
        // the reader's constructor would put the same value back. So each member has to differ
        // before the populated record is used.
        for (const auto& member : reflection::get_member_array(kind.type, false))
            EXPECT_FALSE(reflection::deep_equals(member.get_value(fresh), member.get_value(populated), false))
                << kind.type->fullName << "." << member.Name();
        expect_round_trip(fresh, type_of<FunctionData>());
        expect_round_trip(populated, type_of<FunctionData>());
    }
}

TEST_F(CommandRoundTrip, AnEmptyKindPartReadsBackTheConstructorsValues)
{
    for (const auto& kind : reflection::get_instantiable_derived_class_array(type_of<FunctionData>())) {
        const Object read = read_message(empty_kind_part(kind.type->subclassTag), type_of<FunctionData>());
        // The message holds a number and no type name, so this shows that the number alone selects
        // the class.
        EXPECT_EQ(read.type(), kind.type);
        EXPECT_TRUE(reflection::deep_equals(read, reflection::create_instance(kind.type), false)) << kind.type->fullName;
    }
}

struct DefaultRow {
    int32_t kind;
    const char* member;
    // Boxed, so that one table can hold flags, integers, vectors, enums and asset references.
    Object expected;
};

// The test before this one compares two results of the same constructor and would pass whatever
// the values were. This one pins them to literals, so a changed default fails.
TEST_F(CommandRoundTrip, TheDocumentedDefaults)
{
    using utils::ComparisonEnum;
    // Fix takes a raw number with 16 fractional bits: 0x10000 is 1, 5 << 16 is 5, 0x3333 is about
    // 0.2 and 6554 about 0.1. 0xFC190000 as a signed number is -999. 0x7FFFFFFF and 0x80000000 are
    // the largest and smallest raw values.
    const std::vector<DefaultRow> defaults = {
        {24, "gravityMultiplier", box(Fix(0x10000))},
        {24, "minimumSpeedZWhenTrack", box(Fix(static_cast<int32_t>(0xFC190000)))},
        {27, "freeze", box(true)},
        {27, "zoomCoef", box(Fix(0x10000))},
        {27, "cameraOffset", box(FixVec2(Fix(0), Fix(0x30000)))},
        {27, "cameraSpeed", box(Fix(99 << 16))},
        {28, "canSpawnOutsideOfWalkable", box(true)},
        {29, "timer", box(int32_t{1})},
        {30, "players", box(true)},
        {30, "jumpMinDistance", box(Fix(0x7FFFFFFF))},
        {31, "targetType", box(FunctionData::chr_force_move::TargetTypeEnum::spawner)},
        {52, "coef", box(Fix(0x10000))},
        {65, "value", box(true)},
        {69, "speed", box(Fix(0x3333))},
        {69, "acceleration", box(Fix(131))},
        {70, "speedY", box(Fix(0x3333))},
        {70, "maxHorizontalSpeed", box(Fix(0x10000))},
        {76, "comparison", box(ComparisonEnum::greaterOrEqual)},
        {78, "frictionCoef", box(Fix(0x10000))},
        {79, "regenSpeedMultiplier", box(Fix(0x10000))},
        {85, "speedY", box(Fix(0x3333))},
        {85, "maxHorizontalSpeed", box(Fix(0x10000))},
        {85, "distance", box(FixVec2(Fix(-0x30000), Fix(0x20000)))},
        {90, "duration", box(int32_t{60})},
        {93, "value", box(true)},
        {101, "healingAmount", box(Fix(0x10000))},
        {102, "framesToWaitOnceDone", box(int32_t{60})},
        {102, "maxIdleTime", box(int32_t{120})},
        {23, "onlyEnemies", box(true)},
        {23, "applyEnemyMultiplier", box(true)},
        {75, "comparison", box(ComparisonEnum::lesserOrEqual)},
        {75, "checkPickupsInCharactersHands", box(true)},
        {75, "checkThrownWeapons", box(true)},
        {87, "timeMin", box(int32_t{-1})},
        {87, "timeMax", box(int32_t{1000000})},
        {44, "overrideMaxLife", box(int32_t{-1})},
        {44, "canBeMultiplied", box(true)},
        {44, "checkMaxEnemiesForReinforcements", box(true)},
        {73, "height", box(Fix(5 << 16))},
        {74, "height", box(Fix(5 << 16))},
        {92, "value", box(true)},
        {32, "reset", box(true)},
        {98, "value", box(true)},
        {72, "multiplier", box(Fix(0x10000))},
        {72, "multiplierSpeed", box(Fix(6554))},
        {50, "factor", box(Fix(0x10000))},
        {46, "maxSpeedZ", box(Fix(2621))},
        {46, "interruptMoveIfAnyCollision", box(true)},
        {53, "over", box(true)},
        {59, "cameraHeightStop", box(Fix(0x7FFFFFFF))},
        {59, "minHeight", box(Fix(static_cast<int32_t>(0x80000000)))},
        {95, "sprite", box(AssetRef_s<SpriteData>(String("GUI/Go")))},
        {71, "active", box(true)},
        {82, "finalHitSound", box(AssetRef_s<FeedbackData>(String("Feedbacks/FxFinalHitSound")))},
        {83, "clearGuiRef", box(AssetRef_s<GuiNodeData>(String("GUI/gui_stage_clear")))},
        {83, "playStageClearedMusic", box(true)},
    };
    for (const DefaultRow& row : defaults) {
        // Each row reads an object of its own, so the order of the rows is free.
        const Object read = read_message(empty_kind_part(row.kind), type_of<FunctionData>());
        SCOPED_TRACE(read.type()->fullName.str() + "." + row.member);
        // Looked up on the object and not on FunctionData, so that the members of the concrete
        // kind are found.
        const Object value = reflection::get_member_by_name(read, String(row.member)).get_value(read);
        EXPECT_TRUE(reflection::deep_equals(value, row.expected, false));
    }
}

TEST_F(CommandRoundTrip, ArraysWithDefaultsAndTheObjectiveCommandsRecords)
{
    const auto reinforcements = unbox<std::shared_ptr<FunctionData::spawn_reinforcements>>(
        read_message(empty_kind_part(44), type_of<FunctionData>()));
    EXPECT_EQ(reinforcements->spawners.Length(), 19);
    // Every flag is written, false ones included: 19 fields 15 holding 0.
    std::string falseFlags;
    // 0x78 is field 15 as a varint (15 << 3 | 0), followed by the value 0. The 19 pairs make 38
    // bytes in a row.
    for (int i = 0; i < 19; ++i) falseFlags += proto_bytes({0x78, 0x00});
    // Converted to a pointer to the base first, so that the command is written as a FunctionData,
    // with the part of kind 44 around it.
    const std::string written = proto_write(std::shared_ptr<FunctionData>(reinforcements));
    EXPECT_NE(written.find(falseFlags), std::string::npos);
    // A twentieth flag would put another 0x78 right after the run, so this and the line above pin
    // the count at 19.
    EXPECT_EQ(written.find(falseFlags + proto_bytes({0x78})), std::string::npos);
    // Three flags read stay three, single or packed: their user bounds its indexes.
    for (const std::string& part : {proto_bytes({0xE2, 0x02, 0x06, 0x78, 0x01, 0x78, 0x00, 0x78, 0x01}),
                                    proto_bytes({0xE2, 0x02, 0x05, 0x7A, 0x03, 0x01, 0x00, 0x01})}) {
        // Both messages open with 0xE2 0x02, the key of kind 44, and a length. The first repeats
        // 0x78 before each flag; the second has 0x7A, field 15 as length-delimited, and then 3
        // bytes of flags. The flags read replace the constructor's 19; adding to them would give
        // 22.
        const auto three = unbox<std::shared_ptr<FunctionData::spawn_reinforcements>>(read_message(part, type_of<FunctionData>()));
        ASSERT_EQ(three->spawners.Length(), 3);
        EXPECT_TRUE(three->spawners[0] && !three->spawners[1] && three->spawners[2]);
    }

    const auto command = unbox<std::shared_ptr<FunctionData::wait_objective>>(
        read_message(empty_kind_part(102), type_of<FunctionData>()));
    ASSERT_EQ(command->objectiveArray.Length(), 1);
    // The one slot of a new command is null, so a length of 1 does not mean that there is an
    // objective to use.
    EXPECT_EQ(command->objectiveArray[0], nullptr);
    EXPECT_EQ(FunctionData::wait_objective::Objective().buttons, "X");
    EXPECT_EQ(FunctionData::wait_objective::Instance().parentTimelineId, -1);
}

TEST_F(CommandRoundTrip, CommandInstancesAsConstructedAndPopulated)
{
    const Type* instance = type_of<FunctionData::wait_objective::Instance>();
    expect_round_trip(reflection::create_instance(instance), type_of<FunctionInstance>());
    expect_round_trip(populated_record(instance), type_of<FunctionInstance>());
    // Objective is read and written as its own root, in line with its entry among the roots in the
    // registry test.
    expect_round_trip(populated_record(type_of<FunctionData::wait_objective::Objective>()),
                      type_of<FunctionData::wait_objective::Objective>());
}

}  // namespace

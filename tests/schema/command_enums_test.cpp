// The enumerations of the commands and the camera: the last declared value
// passes and the next one is refused, as a command's member and in the
// standalone form, writing and reading, with the serializer's messages.
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/camera_target.h"
#include "schema/commands/command_kinds.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_round_trip.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

using test_support::message_of;

class CommandEnums : public testing::Test {
protected:
    // The holder records are not registered here, as these tests use commands and enumerations
    // directly.
    void SetUp() override { test_support::install_asset_record_model(); }
};

// One enumeration with its two boundary values and a place in a command where it occurs. Both
// values must lie below 128, because varint_field() writes them as one byte.
struct EnumRow {
    const Type* type;
    int32_t lastDeclared;
    int32_t refused;
    int32_t kind;   // a command kind with a member of the enumeration,
    int32_t field;  // and the member's field number
};

// Builds a command's bytes by hand: key, length, body. Kinds up to 15 have a one-byte key; for 102
// the key is 818, written as 0xB2 (818 & 0x7F | 0x80) and 0x06 (818 >> 7). Two bytes suffice for
// kinds up to 2047.
std::string kind_part(int32_t kind, const std::string& body)
{
    const uint32_t key = static_cast<uint32_t>(kind) << 3 | 2;
    std::string bytes = key < 0x80 ? proto_bytes({static_cast<int>(key)})
                                   : proto_bytes({static_cast<int>((key & 0x7F) | 0x80), static_cast<int>(key >> 7)});
    // The length is a single byte, so the body must stay shorter than 128 bytes.
    return bytes + static_cast<char>(body.size()) + body;
}

// Wire type 0 is the zero in the low three bits, so (4, 24) gives 20 18. The field must be at most
// 15 and the value 0 to 127, as each takes one byte.
std::string varint_field(int32_t field, int32_t value)
{
    return proto_bytes({field << 3, value});
}

// The standalone form read through the type dispatch.
int64_t read_standalone(const std::string& bytes, const Type* type)
{
    // The object returned by read_message lives until the end of this expression, so its data
    // stays valid for to_integer.
    return type->ops.to_integer(read_message(bytes, type).data());
}

// A member's value, or the one element of an array member (the actions of
// the objective command); and a value as such a member holds it.
Object single(const Object& value)
{
    // Element 0 is read without a length check, so an array passed here must not be empty.
    return value.type()->kind == TypeKind::Array ? value.type()->ops.get_at(value.data(), 0) : value;
}

// The counterpart of single(): wraps the value in an array of one element when the member is an
// array, and otherwise returns it unchanged.
Object as_member(const Type* memberType, const Object& value)
{
    if (memberType->kind != TypeKind::Array) return value;
    Object array = memberType->ops.create_sized(1);
    memberType->ops.set_at(array.data(), 0, value);
    return array;
}

// The tests compare this text as the start of the message, so more may follow it; the reading
// message below must match in full.
std::string write_message(const std::string& name, int32_t value) { return "No wire-value is mapped to the enum " + name + "." + std::to_string(value); }
std::string read_message_of(const std::string& name, int32_t value) { return "No " + name + " enum is mapped to the wire-value " + std::to_string(value); }

TEST_F(CommandEnums, TheLastDeclaredValuePassesAndTheNextIsRefused)
{
    using F = FunctionData;
    // The refused value is the last declared one plus 1 in each row. Kind 31 serves four
    // enumerations through its fields 3, 5, 6 and 7.
    const std::vector<EnumRow> rows = {
        {type_of<F::wait_objective::CommandEnum>(), 24, 25, 102, 4},
        {type_of<GameModeEnum>(), 6, 7, 113, 1},
        {type_of<F::play_feedback::PlayPositionEnum>(), 3, 4, 26, 4},
        {type_of<GameSessionModeEnum>(), 3, 4, 22, 1},
        {type_of<OnboardingTutorialModeEnum>(), 5, 6, 99, 1},
        {type_of<F::spawn_character::ChoiceModeEnum>(), 2, 3, 4, 2},
        {type_of<CameraScrollingDirectionEnum>(), 4, 5, 59, 2},
        {type_of<F::set_display_train_warning::WarningEnum>(), 3, 4, 71, 1},
        {type_of<F::chr_throw_weapon::DropType>(), 2, 3, 24, 3},
        {type_of<F::chr_set_invincible_timer::TypeEnum>(), 6, 7, 29, 2},
        {type_of<F::chr_force_move::TargetTypeEnum>(), 3, 4, 31, 3},
        {type_of<F::chr_jump_to_safe_place::DirectionEnum>(), 2, 3, 85, 4},
        {type_of<utils::ComparisonEnum>(), 6, 7, 76, 2},
        {type_of<AlternateMoveEnum>(), 6, 7, 107, 1},
        {type_of<MoveConditionEnum>(), 31, 32, 31, 5},
        {type_of<StanceEnum>(), 4, 5, 31, 6},
        {type_of<MoveCommandEnum>(), 16, 17, 31, 7},
    };
    for (const EnumRow& row : rows) {
        const std::string name = row.type->fullName.str();
        // All rows share the same assertions, so the trace tells which enumeration failed.
        SCOPED_TRACE(name);
        // Standalone: {1: value}.
        const Object last = row.type->ops.from_integer(row.lastDeclared);
        EXPECT_EQ(written(last), varint_field(1, row.lastDeclared));
        EXPECT_EQ(read_standalone(varint_field(1, row.lastDeclared), row.type), row.lastDeclared);
        // rfind with position 0 can match at index 0 alone, so a result of 0 means that the
        // message starts with the expected text.
        EXPECT_EQ(message_of<FormatException>([&] { written(row.type->ops.from_integer(row.refused)); })
                      .rfind(write_message(name, row.refused), 0),
                  0u);
        EXPECT_EQ(message_of<FormatException>([&] { read_standalone(varint_field(1, row.refused), row.type); }),
                  read_message_of(name, row.refused));
        // As a command's member.
        const Object part = read_message(kind_part(row.kind, varint_field(row.field, row.lastDeclared)), type_of<FunctionData>());
        // The member is found by its field number in the record of the kind that was read, so a
        // row needs no member name.
        const auto member = reflection::get_member_by_tag(part, row.field);
        EXPECT_EQ(row.type->ops.to_integer(single(member.get_value(part)).data()), row.lastDeclared);
        EXPECT_EQ(message_of<FormatException>([&] {
                      read_message(kind_part(row.kind, varint_field(row.field, row.refused)), type_of<FunctionData>());
                  }),
                  read_message_of(name, row.refused));
        // from_integer accepts the undeclared number, and the refusal comes when the part is
        // written. This overwrites the value read above, so it must follow the check of that
        // value.
        member.set_value(part, as_member(member.Type(), row.type->ops.from_integer(row.refused)));
        EXPECT_EQ(message_of<FormatException>([&] { written(part); }).rfind(write_message(name, row.refused), 0), 0u);
    }
}

// This enumeration belongs to a member of Objective and not of a command itself, so a row of kind
// and field cannot reach it.
TEST_F(CommandEnums, AnObjectivesTrainingMove)
{
    using Objective = FunctionData::wait_objective::Objective;
    const Type* type = type_of<TrainingMoveEnum>();
    EXPECT_EQ(read_standalone(varint_field(1, 41), type), 41);
    EXPECT_EQ(message_of<FormatException>([&] { read_standalone(varint_field(1, 42), type); }),
              read_message_of(type->fullName.str(), 42));
    // The enumerator named count is itself a declared value, 41, and passes. The bytes 08 29 serve
    // both as the standalone enumeration and as an Objective, whose move is field 1.
    EXPECT_EQ(proto_read<std::shared_ptr<Objective>>(varint_field(1, 41))->move, TrainingMoveEnum::count);
    EXPECT_EQ(message_of<FormatException>([&] { proto_read<std::shared_ptr<Objective>>(varint_field(1, 42)); }),
              read_message_of(type->fullName.str(), 42));
}

TEST_F(CommandEnums, TheActionNumbersOneToTwelveAreNoValues)
{
    const Type* type = type_of<FunctionData::wait_objective::CommandEnum>();
    // The declared values have a gap, so a check against the largest one, 24, would not be enough
    // to refuse these.
    for (int32_t value = 1; value <= 12; ++value)
        EXPECT_EQ(message_of<FormatException>([&] { read_standalone(varint_field(1, value), type); }),
                  read_message_of(type->fullName.str(), value));
    EXPECT_EQ(message_of<FormatException>([&] {
                  // Nine bytes FF and a 01 are the ten-byte varint of -1. They are spelled out
                  // because varint_field() cannot write a negative value.
                  read_standalone(proto_bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), type);
              }),
              read_message_of(type->fullName.str(), -1));
}

}  // namespace

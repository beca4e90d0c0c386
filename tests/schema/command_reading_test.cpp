// How command records are read: what a missing command, unknown numbers,
// null elements, runs and packed values, two kind parts and present values
// give; what copies and comparisons see; and how hostile data fails.
#include "command_holders.h"
#include "persistence/reflection.h"
#include "persistence/text_dump.h"
#include "schema/commands/command_kinds.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using test_support::message_of;

class CommandReading : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        register_command_holders();
    }
};

// Reads through the base type, so the bytes must name the kind before a record can exist; without
// one the read throws a FormatException.
std::shared_ptr<FunctionData> read_command(const std::string& bytes)
{
    return proto_read<std::shared_ptr<FunctionData>>(bytes);
}

// A field header (given as bytes), the body's length as a varint, the body.
std::string length_delimited(std::initializer_list<int> header, const std::string& body)
{
    std::string bytes = proto_bytes(header);
    // Writes seven bits at a time, lowest first, with 0x80 set on each byte but the last: 300
    // becomes AC 02. The exit test follows the push, so an empty body still gets its length byte
    // 00.
    for (size_t n = body.size(); ; n >>= 7) {
        bytes.push_back(static_cast<char>(n < 0x80 ? n : (n & 0x7F) | 0x80));
        if (n < 0x80) break;
    }
    return bytes + body;
}

// Gives null when the bytes hold another kind, so a test that is about the kind itself must check
// the result before using it.
template <class K>
std::shared_ptr<K> read_kind(const std::string& bytes)
{
    return std::dynamic_pointer_cast<K>(read_command(bytes));
}

TEST_F(CommandReading, ANullCommandWritesNothingAndReadsBackNull)
{
    // KeyframeHolder is a concrete type, so empty input is a valid holder with a null function,
    // while empty input for a command itself fails.
    EXPECT_EQ(proto_write(std::make_shared<KeyframeHolder>()), "");
    EXPECT_EQ(proto_read<std::shared_ptr<KeyframeHolder>>("")->function, nullptr);
}

TEST_F(CommandReading, UnusedNumbersAreSkippedAfterTheKindAndFailBeforeIt)
{
    // 9, 35 and 112 belong to no kind, nor does 117.
    for (const std::string& unused : {proto_bytes({0x4A, 0x00}), proto_bytes({0x9A, 0x02, 0x00}),
                                     proto_bytes({0x82, 0x07, 0x00}), proto_bytes({0xAA, 0x07, 0x00})}) {
        // Kind 51 has already created the record here, so the unknown field can be passed over.
        const auto after = read_command(proto_bytes({0x9A, 0x03, 0x00}) + unused);
        EXPECT_NE(std::dynamic_pointer_cast<FunctionData::chr_force_falling>(after), nullptr);
        // With the unknown field in front there is no record yet, and the reader cannot create a
        // plain FunctionData to go on with.
        EXPECT_EQ(message_of<FormatException>([&] { read_command(unused + proto_bytes({0x9A, 0x03, 0x00})); }),
                  "No parameterless constructor found for FunctionData");
    }
    EXPECT_EQ(message_of<FormatException>([] { read_command(""); }), "No parameterless constructor found for FunctionData");
}

TEST_F(CommandReading, NullElementsOfACommandArrayAreDropped)
{
    auto both = std::make_shared<FunctionData::and_>();
    both->functionArray = Array<std::shared_ptr<FunctionData>>{std::make_shared<FunctionData::pop_level>(), nullptr,
                                                               std::make_shared<FunctionData::next_scene>()};
    // The conversion to the base pointer makes the writer put out the kind part that read_kind
    // needs.
    const auto back = read_kind<FunctionData::and_>(proto_write(std::shared_ptr<FunctionData>(both)));
    // A fatal assertion, since the lines below index both elements.
    ASSERT_EQ(back->functionArray.Length(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<FunctionData::pop_level>(back->functionArray[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FunctionData::next_scene>(back->functionArray[1]), nullptr);
}

TEST_F(CommandReading, AnEmptyOrMissingArrayReadsBackMissing)
{
    // An array of length 0 and a null array give the same bytes, kind 13 with an empty body, so
    // the difference is lost and both come back null.
    for (const Array<std::shared_ptr<FunctionData>>& array : {Array<std::shared_ptr<FunctionData>>(0),
                                                              Array<std::shared_ptr<FunctionData>>()}) {
        auto either = std::make_shared<FunctionData::or_>();
        either->functionArray = array;
        const std::string bytes = proto_write(std::shared_ptr<FunctionData>(either));
        EXPECT_EQ(bytes, proto_bytes({0x6A, 0x00}));
        EXPECT_TRUE(read_kind<FunctionData::or_>(bytes)->functionArray.is_null());
    }
}

// Neighbouring entries of field 1 form one run. The unknown field 2 ends the first run of two
// commands, and the next entry starts a new array instead of adding to the old one, which leaves
// only the transition.
TEST_F(CommandReading, TheLastRunOfAnArrayReplacesTheEarlierOnes)
{
    // and: {1: pop_level, 1: next_scene, 2: 1 (unknown), 1: transition}
    const auto back = read_kind<FunctionData::and_>(proto_bytes(
        {0x62, 0x10, 0x0A, 0x03, 0xAA, 0x02, 0x00, 0x0A, 0x03, 0x8A, 0x02, 0x00, 0x10, 0x01, 0x0A, 0x02, 0x5A, 0x00}));
    ASSERT_EQ(back->functionArray.Length(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<FunctionData::transition>(back->functionArray[0]), nullptr);
}

TEST_F(CommandReading, ObjectiveButtonsAndActions)
{
    using Objective = FunctionData::wait_objective::Objective;
    auto command = std::make_shared<FunctionData::wait_objective>();
    auto missing = std::make_shared<Objective>();
    missing->buttons = String();
    auto empty = std::make_shared<Objective>();
    empty->buttons = "";
    command->objectiveArray = Array<std::shared_ptr<Objective>>{missing, empty};
    const auto back = read_kind<FunctionData::wait_objective>(proto_write(std::shared_ptr<FunctionData>(command)));
    ASSERT_EQ(back->objectiveArray.Length(), 2);
    // The null string leaves no value in the bytes, so the reader keeps the "X" that a new
    // Objective starts with.
    EXPECT_EQ(back->objectiveArray[0]->buttons, "X");
    EXPECT_EQ(back->objectiveArray[1]->buttons, "");
    // An empty string is written with length 0 and so replaces the default; it must not come back
    // as null.
    EXPECT_FALSE(back->objectiveArray[1]->buttons.is_null());

    using CommandEnum = FunctionData::wait_objective::CommandEnum;
    // {4: 13, 4: 22} and {4: [13, 22]} inside kind 102.
    for (const std::string& part : {proto_bytes({0xB2, 0x06, 0x04, 0x20, 0x0D, 0x20, 0x16}),
                                    proto_bytes({0xB2, 0x06, 0x04, 0x22, 0x02, 0x0D, 0x16})}) {
        const auto actions = read_kind<FunctionData::wait_objective>(part)->actionArray;
        // One key per value (20 0D 20 16) and one packed block (22 02 0D 16) must read alike, with
        // 13 as jump and 22 as down.
        ASSERT_EQ(actions.Length(), 2);
        EXPECT_EQ(actions[0], CommandEnum::jump);
        EXPECT_EQ(actions[1], CommandEnum::down);
    }
}

TEST_F(CommandReading, OfTwoKindPartsTheLaterOneWinsAsAFreshRecord)
{
    // {56: {1: 2}, 29: {}}: a fresh invincibility timer, nothing of the phase.
    const auto later = read_kind<FunctionData::chr_set_invincible_timer>(
        proto_bytes({0xC2, 0x03, 0x02, 0x08, 0x02, 0xEA, 0x01, 0x00}));
    // If the first part's kind had won, read_kind would give null, and the next line would
    // dereference it.
    ASSERT_NE(later, nullptr);
    // The second part is empty, so 1 is the timer's default. The 2 from the phase command must not
    // leak into it.
    EXPECT_EQ(later->timer, 1);
    // The same kind twice: one record, member by member.
    const auto merged = read_kind<FunctionData::chr_set_invincible_timer>(
        proto_bytes({0xEA, 0x01, 0x02, 0x08, 0x05, 0xEA, 0x01, 0x02, 0x10, 0x02}));
    // The timer comes from the first part, {1: 5}, and the type from the second, {2: 2}; the
    // repeated kind does not reset what was already read.
    EXPECT_EQ(merged->timer, 5);
    EXPECT_EQ(merged->type, FunctionData::chr_set_invincible_timer::TypeEnum::superArmor);
}

TEST_F(CommandReading, AKindTypedMemberReadsIntoItsPresentRecordAndRefusesAnotherKind)
{
    auto holder = std::make_shared<LevelStateHolder>();
    // Kept so that the test can tell a record filled in place from one that was replaced.
    const auto present = holder->survivalCountEnemiesFunction;
    // {25: {23: {2: 4}}}
    const auto back = proto_read(proto_bytes({0xCA, 0x01, 0x05, 0xBA, 0x01, 0x02, 0x10, 0x04}), holder);
    EXPECT_EQ(back->survivalCountEnemiesFunction, present);
    EXPECT_EQ(present->reference, 4);
    // The message holds field 2 alone, so the other members keep the values they had.
    EXPECT_TRUE(present->onlyEnemies);
    // {25: {48: {}}}: a check_enemy_life where a count_ennemies belongs.
    EXPECT_THROW(proto_read(proto_bytes({0xCA, 0x01, 0x03, 0x82, 0x03, 0x00}), holder), InvalidCastException);
}

TEST_F(CommandReading, TheInstanceListReadsEachElementAsANewInstance)
{
    auto holder = std::make_shared<LevelStateHolder>();
    auto withoutList = std::make_shared<LevelStateHolder>();
    // Replaces the list made by the constructor with a default one, to compare a list without
    // elements with no list at all.
    withoutList->functionInstanceList = {};
    EXPECT_EQ(proto_write(holder), proto_write(withoutList));  // an empty list writes no field 27
    auto instance = std::make_shared<FunctionData::wait_objective::Instance>();
    instance->functionDataId = 3;
    instance->done = true;
    holder->functionInstanceList.Add(instance);
    const auto back = proto_read<std::shared_ptr<LevelStateHolder>>(proto_write(holder));
    ASSERT_EQ(back->functionInstanceList.Count(), 1);
    // The pointers must differ while the contents, compared next, are equal.
    EXPECT_NE(back->functionInstanceList[0], instance);
    EXPECT_TRUE(reflection::deep_equals(back->functionInstanceList[0], std::shared_ptr<FunctionInstance>(instance)));
}

TEST_F(CommandReading, AnInstanceMustStartWithItsKindPart)
{
    // Empty input, functionDataId ahead of the kind part, and a field 2 with no kind at all: in
    // each case no record exists when one is needed. This is why the writer puts the kind part
    // first.
    for (const std::string& bytes : {std::string(), proto_bytes({0x08, 0x05, 0xB2, 0x06, 0x00}), proto_bytes({0x10, 0x00})})
        EXPECT_EQ(message_of<FormatException>([&] { proto_read<std::shared_ptr<FunctionInstance>>(bytes); }),
                  "No parameterless constructor found for FunctionInstance");
}

TEST_F(CommandReading, AHitCommandWithoutItsHit)
{
    const std::string bytes = proto_write(std::shared_ptr<FunctionData>(std::make_shared<FunctionData::chr_hit>()));
    // A null hit adds nothing to the body, but the key of kind 108 and its zero length remain, so
    // the command keeps its kind.
    EXPECT_EQ(bytes, proto_bytes({0xE2, 0x06, 0x00}));
    EXPECT_EQ(read_kind<FunctionData::chr_hit>(bytes)->hitData, nullptr);
}

TEST_F(CommandReading, CopiesAndComparisonsLeaveOutTheRunTimeFields)
{
    auto command = std::make_shared<FunctionData::timeline_is_active>();
    // The global id and the published array are the run-time state here; the path is ordinary
    // data.
    command->_globalId = 7;
    command->timelinesRef.path = "scene/timeline";
    command->timelinesRef._array.publish(Array<std::shared_ptr<LevelObject::Timeline>>{std::make_shared<LevelObject::Timeline>()});
    const auto copy = reflection::deep_clone(command);
    EXPECT_EQ(copy->_globalId, -1);
    EXPECT_EQ(copy->timelinesRef._array.get(), nullptr);
    // The two differ in _globalId (-1 and 7) and in the published array, so equality holds only
    // because the comparison skips both.
    EXPECT_TRUE(reflection::deep_equals(copy, command));
    // The id is not in the bytes either: the record read back has the default -1, not 7.
    EXPECT_EQ(read_command(proto_write(std::shared_ptr<FunctionData>(command)))->_globalId, -1);
}

TEST_F(CommandReading, TheTextDumpShowsTheEditorLabels)
{
    auto command = std::make_shared<FunctionData::chr_throw_weapon>();
    std::ostringstream out;
    reflection::internal_text_serialize_to_file(out, box(command), String(), "", true);
    // The search matches the label letter for letter, so the spelling here must stay the same as
    // in the command's declaration.
    EXPECT_NE(out.str().find("track x speed ajust: !Fix"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("track depth: False"), std::string::npos) << out.str();
}

TEST_F(CommandReading, HostileCommandsFailCleanly)
{
    // 300 nested `not` commands: {17: {1: {17: {1: ... chr_force_falling}}}}.
    std::string nested = proto_bytes({0x9A, 0x03, 0x00});
    // Built from the inside out: each pass adds field 1 and then kind 17, two levels, so 300
    // passes give 600, well over the limit of 256. The bodies soon pass 127 bytes and need lengths
    // of several bytes.
    for (int i = 0; i < 300; ++i) nested = length_delimited({0x8A, 0x01}, length_delimited({0x0A}, nested));
    EXPECT_NE(message_of<FormatException>([&] { read_command(nested); }).find("Sub-messages nested deeper than 256 levels"),
              std::string::npos);

    auto loop = std::make_shared<FunctionData::not_>();
    // The command now contains itself, so a writer that followed the pointers without a check
    // would not end.
    loop->function = loop;
    EXPECT_EQ(message_of([&] { proto_write(std::shared_ptr<FunctionData>(loop)); }).rfind("Possible recursion detected (offset: ", 0),
              0u);
    // Breaks the cycle of shared pointers; otherwise the command would own itself and not be
    // freed.
    loop->function = nullptr;
}

}  // namespace

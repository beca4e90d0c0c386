// The type table and dispatch of StandaloneTypeModel: keys, the bounds of the
// dispatch, boxed values, and the top-level write, read and clone.
#include "core/stream.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "support/proto_bytes.h"
#include "support/proto_test_records.h"

#include <gtest/gtest.h>

namespace {

class ProtoModel : public ::testing::Test {
protected:
    void SetUp() override { register_proto_test_records(); }
};

TEST_F(ProtoModel, SubclassesOfEveryLevelShareTheirRootsKeyAndOthersHaveNone)
{
    // Asserted first because -1 is the answer for a type without a key: if the whole family had
    // none, the equalities below would still hold.
    const int32_t shapeKey = StandaloneTypeModel::GetKeyImpl(type_of<Shape>());
    ASSERT_GE(shapeKey, 0);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<Circle>()), shapeKey);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<Ring>()), shapeKey);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<Square>()), shapeKey);
    EXPECT_NE(StandaloneTypeModel::GetKeyImpl(type_of<Leaf>()), shapeKey);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<Mallet>()), -1);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<ToolBase>()), -1);
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<Scene>()), -1);
}

TEST_F(ProtoModel, KeysOutOfRangeWriteAndReadNothing)
{
    auto leaf = std::make_shared<Leaf>();
    // One key below the range and one far above it, 1 << 20 being 1048576.
    for (int32_t key : {-1, 1 << 20}) {
        std::string bytes;
        ProtoWriter writer(bytes);
        StandaloneTypeModel::Serialize(key, box(leaf), writer);
        writer.flush();
        EXPECT_TRUE(bytes.empty());
        // The input is a valid field, so a position still at 0 shows that the key was turned down
        // before anything was read.
        const std::string input = proto_bytes({0x08, 0x01});
        ProtoReader reader(proto_span(input));
        // The result is null even though an existing leaf was passed in; the leaf is not handed
        // back.
        EXPECT_TRUE(StandaloneTypeModel::Deserialize(key, box(leaf), reader).is_null());
        EXPECT_EQ(reader.position(), 0);
    }
}

TEST_F(ProtoModel, ValueKeysReadIntoACopyAndLeaveTheBoxAlone)
{
    const int32_t key = StandaloneTypeModel::GetKeyImpl(type_of<Point_s>());
    // 0x12 is field 2, length-delimited (2 << 3 | 2), holding two bytes; inside it 0x08 is field 1
    // as a varint, with the value 5.
    const std::string input = proto_bytes({0x12, 0x02, 0x08, 0x05});  // y.raw = 5
    {
        ProtoReader reader(proto_span(input));
        const Object fresh = StandaloneTypeModel::Deserialize(key, {}, reader);
        EXPECT_EQ(unbox<Point_s>(fresh).y.raw, 5);
        EXPECT_EQ(unbox<Point_s>(fresh).x.raw, 0);
    }
    Point_s present;
    // x does not occur in the input, so finding 9 in the result shows that the copy starts from
    // the boxed value and not from defaults.
    present.x = Fix(9);
    const Object boxed = box(present);
    ProtoReader reader(proto_span(input));
    const Object result = StandaloneTypeModel::Deserialize(key, boxed, reader);
    EXPECT_FALSE(result.same_instance(boxed));
    EXPECT_EQ(unbox<Point_s>(boxed).y.raw, 0);
    EXPECT_EQ(unbox<Point_s>(result).x.raw, 9);
    EXPECT_EQ(unbox<Point_s>(result).y.raw, 5);
}

// A dictionary entry is a key of its own: the key as field 1, the value as
// field 2 (a null text omitted), read from scratch into a new box.
TEST_F(ProtoModel, EntryKeysWriteKeyAndValueAndReadFromScratch)
{
    using Entry = KeyValue_s<String, String>;
    const int32_t key = StandaloneTypeModel::GetKeyImpl(type_of<Entry>());
    ASSERT_GE(key, 0);
    struct Case {
        Entry entry;
        std::string bytes;
    };
    const Case cases[] = {
        {Entry("k", "v"), proto_bytes({0x0A, 0x01, 'k', 0x12, 0x01, 'v'})},
        {Entry("k", String()), proto_bytes({0x0A, 0x01, 'k'})},
        {Entry("", ""), proto_bytes({0x0A, 0x00, 0x12, 0x00})},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ProtoWriter writer(bytes);
        StandaloneTypeModel::Serialize(key, box(c.entry), writer);
        writer.flush();
        EXPECT_EQ(bytes, c.bytes);
        // The old entry must leave no trace. The second case shows it best: its bytes carry no
        // value field, so merging into the present entry would leave "old" as the value where null
        // is expected.
        const Object present = box(Entry("old", "old"));
        ProtoReader reader(proto_span(bytes));
        const Object back = StandaloneTypeModel::Deserialize(key, present, reader);
        EXPECT_FALSE(back.same_instance(present));
        EXPECT_EQ(unbox<Entry>(back), c.entry);
        // Nullness is compared separately, so that an omitted value and an empty one (0x12 0x00)
        // stay distinct however equality treats them.
        EXPECT_TRUE(unbox<Entry>(back).value.is_null() == c.entry.value.is_null());
    }
    std::string bytes;
    ProtoWriter writer(bytes);
    // The key decides which type is unboxed, so a box of any other type is refused rather than
    // written in its own form.
    EXPECT_THROW(StandaloneTypeModel::Serialize(key, box(Point_s{}), writer), InvalidCastException);
}

// An enumeration standing alone: field 1 as a varint; reading takes one
// varint, the caller having read the field header.
TEST_F(ProtoModel, EnumerationKeysWriteFieldOneAndReadOneValue)
{
    const int32_t key = StandaloneTypeModel::GetKeyImpl(type_of<ColorEnum>());
    ASSERT_GE(key, 0);
    std::string bytes;
    ProtoWriter writer(bytes);
    StandaloneTypeModel::Serialize(key, box(ColorEnum::blue), writer);
    writer.flush();
    EXPECT_EQ(bytes, proto_bytes({0x08, 0x05}));

    ProtoReader reader(proto_span(bytes));
    // Deserialize starts at the value for an enumeration key, so the header 0x08 has to be
    // consumed first; otherwise it would be taken for the value.
    ASSERT_EQ(reader.read_field_header(), 1);
    EXPECT_EQ(unbox<ColorEnum>(StandaloneTypeModel::Deserialize(key, {}, reader)), ColorEnum::blue);

    // 3 is a well-formed varint but not a declared ColorEnum value, and reading refuses it instead
    // of keeping the raw number.
    const std::string undeclared = proto_bytes({0x08, 0x03});
    ProtoReader bad(proto_span(undeclared));
    ASSERT_EQ(bad.read_field_header(), 1);
    EXPECT_THROW(StandaloneTypeModel::Deserialize(key, {}, bad), FormatException);
}

TEST_F(ProtoModel, RecordKeysFillThePresentInstance)
{
    auto leaf = std::make_shared<Leaf>();
    leaf->label = "kept";
    // The input sets only field 1, to 3. Unlike value keys, a record key fills the object it is
    // given, so the label, absent from the input, survives and the same pointer comes back.
    const auto result = proto_read(proto_bytes({0x08, 0x03}), leaf);
    EXPECT_EQ(result.get(), leaf.get());
    EXPECT_EQ(leaf->count, 3);
    EXPECT_EQ(leaf->label, "kept");
}

TEST_F(ProtoModel, ObjectsOfAnotherTypeAreCastErrors)
{
    std::string bytes;
    ProtoWriter writer(bytes);
    EXPECT_THROW(StandaloneTypeModel::Serialize(StandaloneTypeModel::GetKeyImpl(type_of<Shape>()), box(std::make_shared<Leaf>()), writer),
                 InvalidCastException);
    const std::string input;
    ProtoReader reader(proto_span(input));
    // Reading checks the present object too: a boxed Fix cannot serve as the starting value for a
    // Point_s.
    EXPECT_THROW(StandaloneTypeModel::Deserialize(StandaloneTypeModel::GetKeyImpl(type_of<Point_s>()), box(Fix(1)), reader),
                 InvalidCastException);
}

TEST_F(ProtoModel, ClonesKeepTheClassOfEveryLevel)
{
    auto ring = std::make_shared<Ring>();
    ring->name = "r";
    ring->radius = Fix(5);
    ring->marks = Array<int32_t>{1, 2};
    ring->set_Closed(false);
    // Boxed through a pointer to the base, yet the clone must be a Ring: the class comes from the
    // object and not from the pointer's static type.
    const Object clone = StandaloneTypeModel::deep_clone(box(std::shared_ptr<Shape>(ring)));
    EXPECT_EQ(clone.type(), type_of<Ring>());
    EXPECT_FALSE(clone.same_instance(box(ring)));
    EXPECT_TRUE(reflection::deep_equals(clone, box(ring), false));

    // A Circle is cloned as well, to show that an object of another level comes back as exactly
    // its own class.
    auto circle = std::make_shared<Circle>();
    circle->color = ColorEnum::blue;
    const Object circleClone = StandaloneTypeModel::deep_clone(box(circle));
    EXPECT_EQ(circleClone.type(), type_of<Circle>());
    EXPECT_TRUE(reflection::deep_equals(circleClone, box(circle), false));
    // Cloning null gives null, whereas serializing null at the top level throws.
    EXPECT_TRUE(StandaloneTypeModel::deep_clone(Object()).is_null());
}

TEST_F(ProtoModel, TopLevelFailures)
{
    std::string bytes;
    EXPECT_THROW(StandaloneTypeModel::serialize(bytes, Object()), ArgumentNullException);
    // Caught by hand because the message is checked as well; FAIL covers the case where nothing is
    // thrown.
    try {
        StandaloneTypeModel::serialize(bytes, box(std::make_shared<Scene>()));
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Type is not expected, and no contract can be inferred: Scene");
    }
    EXPECT_THROW(StandaloneTypeModel::deep_clone(box(std::make_shared<Scene>())), InvalidOperationException);
    // With neither an object nor a type there is nothing to say what the bytes should become.
    EXPECT_THROW(StandaloneTypeModel::deserialize(proto_span(bytes), Object(), nullptr), ArgumentNullException);
}

// Copies the bytes of a string into the array a MemoryStream is built on; values from 0x80 up keep
// their bit pattern as uint8_t.
Array<uint8_t> byte_array(const std::string& bytes)
{
    return Array<uint8_t>::from(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(ProtoModel, AFormatErrorGoesToTheCallbackAndTheFilledObjectIsReturned)
{
    auto kinds = std::make_shared<AllKinds>();
    // 0x40 is field 8 as a varint (8 << 3), and a boolean accepts only 0 or 1.
    const std::string corrupt = proto_bytes({0x08, 0x07, 0x40, 0x02});  // i32 = 7, then flag = 2
    MemoryStream stream(byte_array(corrupt));
    std::string report;
    // The type may be null here because the object supplies it.
    const Object returned = StandaloneTypeModel::deserialize(stream, box(kinds), nullptr,
                                                             [&](const std::string& text) { report = text; });
    EXPECT_TRUE(returned.same_instance(box(kinds)));
    // Fields read before the error stay set: nothing is rolled back.
    EXPECT_EQ(kinds->i32, 7);
    // Position 4 equals the length because the bad value is the last byte and is consumed before
    // it is rejected.
    EXPECT_EQ(report, "ProtoException when deserializing SaveGame: Unexpected boolean value\nPosition: 4, Length: 4\n");
    // Read without a callback, the same bytes raise the error to the caller.
    EXPECT_THROW(proto_read(corrupt, kinds), FormatException);
}

// Only format errors are turned into a report. A truncated stream or a number out of range reaches
// the caller as an exception, and the one flag shared by both reads shows that the callback ran
// for neither.
TEST_F(ProtoModel, OtherFailuresPropagateEvenWithACallback)
{
    bool called = false;
    const auto callback = [&](const std::string&) { called = true; };
    // Field 2 announces five bytes of text but only one follows.
    MemoryStream truncated(byte_array(proto_bytes({0x08, 0x07, 0x12, 0x05, 'a'})));  // text runs past the end
    EXPECT_THROW(StandaloneTypeModel::deserialize(truncated, box(std::make_shared<Leaf>()), nullptr, callback),
                 EndOfStreamException);
    // 0x18 is field 3 as a varint; 0x80 0x02 decodes to 0 + (2 << 7) = 256, one more than a
    // uint8_t holds.
    MemoryStream overflow(byte_array(proto_bytes({0x18, 0x80, 0x02})));  // u8 = 256
    // No object is given this time, so the type has to be named.
    EXPECT_THROW(StandaloneTypeModel::deserialize(overflow, {}, type_of<AllKinds>(), callback), OverflowException);
    EXPECT_FALSE(called);
}

}  // namespace

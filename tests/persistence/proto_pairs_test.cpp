// The wire rules of the generated pairs: exact bytes, merging, collections,
// families of one to three levels, and the failures of hostile or wrong input.
#include "persistence/proto_pairs.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"
#include "support/proto_test_records.h"

#include <gtest/gtest.h>

namespace {

// SetUp runs before each test, so the same records are registered again and again in one process
// and register_proto_test_records has to bear the repetition.
class ProtoPairs : public ::testing::Test {
protected:
    void SetUp() override { register_proto_test_records(); }
};

std::vector<int32_t> elements(const Array<int32_t>& array)
{
    return std::vector<int32_t>(array.data(), array.data() + array.Length());
}

// E stands first because the caller has to name it, while F is deduced from the lambda. FAIL
// returns from this helper alone, so the calling test goes on. An exception of another type is not
// caught here and ends the test as a failure.
template <class E, class F>
void expect_message(F action, const std::string& message)
{
    try {
        action();
        FAIL() << "no exception";
    } catch (const E& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST_F(ProtoPairs, ExactBytesOfScalarsAndFix)
{
    std::string bytes;
    ProtoWriter writer(bytes);
    proto_pairs::write_value(3, Fix::One, writer);
    writer.flush();
    EXPECT_EQ(bytes, proto_bytes({0x1A, 0x04, 0x08, 0x80, 0x80, 0x04}));

    auto leaf = std::make_shared<Leaf>();
    // A negative Int32 is sign-extended to 64 bits before it is encoded, so -1 takes ten bytes:
    // nine that carry seven set bits each and a last one for the 64th bit.
    leaf->count = -1;
    EXPECT_EQ(proto_write(leaf), proto_bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    leaf->count = 0;
    EXPECT_EQ(proto_write(leaf), proto_bytes({0x08, 0x00}));  // zero written, null text not
    leaf->label = "";
    EXPECT_EQ(proto_write(leaf), proto_bytes({0x08, 0x00, 0x12, 0x00}));
}

TEST_F(ProtoPairs, DefaultsAreWrittenAndMissingOrEmptyReferencesAreNot)
{
    auto kinds = std::make_shared<AllKinds>();
    // The constructor gives numbers four elements, so they are cleared here. An empty collection
    // has no element to write and leaves no trace in the bytes.
    kinds->numbers = Array<int32_t>(0);
    kinds->singles = List<float>::make();
    // i32..u64 (7 varints), flag, color, single, fix, point; nothing else.
    EXPECT_EQ(proto_write(kinds), proto_bytes({0x08, 0, 0x10, 0, 0x18, 0, 0x20, 0, 0x28, 0, 0x30, 0, 0x38, 0, 0x40, 0,
                                               0x48, 0, 0x55, 0, 0, 0, 0, 0x6A, 0x02, 0x08, 0x00, 0x72, 0x08, 0x0A,
                                               0x02, 0x08, 0x00, 0x12, 0x02, 0x08, 0x00}));
}

TEST_F(ProtoPairs, EveryMemberKindRoundTrips)
{
    const auto kinds = populated_all_kinds();
    const std::string bytes = proto_write(kinds);
    const auto back = proto_read<std::shared_ptr<AllKinds>>(bytes);
    EXPECT_TRUE(reflection::deep_equals(back, kinds));
    EXPECT_EQ(typeid(*back->circle), typeid(Ring));
    EXPECT_EQ(typeid(*back->shape), typeid(Square));
    EXPECT_EQ(proto_write(back), bytes);
}

TEST_F(ProtoPairs, AMemberDeclaredWithASubclassIsWrappedByItsRoot)
{
    auto kinds = std::make_shared<AllKinds>();
    kinds->circle = std::make_shared<Circle>();
    kinds->circle->color = ColorEnum::blue;
    const std::string bytes = proto_write(kinds);
    // field 24: [Circle part: radius 1.0, color 5], then the Shape members:
    // position {0, 0}, weight 7, Title "untitled".
    const std::string expected = proto_bytes({0xC2, 0x01, 0x20, 0x52, 0x08, 0x0A, 0x04, 0x08, 0x80, 0x80, 0x04, 0x18,
                                              0x05, 0x12, 0x08, 0x0A, 0x02, 0x08, 0x00, 0x12, 0x02, 0x08, 0x00, 0x18,
                                              0x07, 0x22, 0x08}) +
                                 "untitled";
    // The fields before field 24 hold defaults, so just the tail is compared. Its length byte 0x20
    // is 32: 10 bytes of Circle part, 10 of position, 2 of weight and 10 of Title.
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);

    // A Square where a Circle is declared cannot be assigned.
    const std::string square = proto_bytes({0xC2, 0x01, 0x02, 0x5A, 0x00});
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(square), InvalidCastException);
}

TEST_F(ProtoPairs, ALevelTakesTheMembersOfClassesThatAreNoLevelInFieldOrder)
{
    auto hammer = std::make_shared<Hammer>();
    hammer->name = "h";
    hammer->weight = 1;
    hammer->power = 2;
    hammer->grip = 3;
    // The pointer is passed as Tool so that writing starts at the root of the family. One field 10
    // part then holds weight, power and grip side by side in fields 1, 3 and 5. The outer field 1
    // is name: field numbers are separate for each level, so both can use 1.
    const std::string bytes = proto_write(std::shared_ptr<Tool>(hammer));
    EXPECT_EQ(bytes, proto_bytes({0x52, 0x06, 0x08, 0x01, 0x18, 0x02, 0x28, 0x03, 0x0A, 0x01, 'h'}));
    const auto back = std::dynamic_pointer_cast<Hammer>(proto_read<std::shared_ptr<Tool>>(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->power, 2);
    EXPECT_EQ(back->grip, 3);
}

TEST_F(ProtoPairs, UnregisteredSubclassesAndUndeclaredEnumValuesCannotBeWritten)
{
    expect_message<FormatException>(
        [] {
            std::string bytes;
            ProtoWriter writer(bytes);
            const Mallet mallet;
            proto_pairs::write_level(type_of<Tool>(), static_cast<const Tool*>(&mallet), writer);
        },
        "Unexpected sub-type: Mallet");
    auto kinds = std::make_shared<AllKinds>();
    // The cast makes a value that ColorEnum does not declare. Position 17 is eight two-byte
    // fields, i32 to flag, plus the one-byte header of color, so the header is already counted
    // when the value is refused.
    kinds->color = static_cast<ColorEnum>(3);
    expect_message<FormatException>([&] { proto_write(kinds); },
                                    "No wire-value is mapped to the enum ColorEnum.3 at position 17");
    expect_message<FormatException>([] { proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0x48, 0x03})); },
                                    "No ColorEnum enum is mapped to the wire-value 3");
    auto list = std::make_shared<AllKinds>();
    list->circle = std::make_shared<Circle>();
    // A null record in a list fails the write, unlike the null text in names below, which is
    // dropped so that two elements come back as one.
    list->circle->leaves = List<std::shared_ptr<Leaf>>{nullptr};
    EXPECT_THROW(proto_write(list), NullReferenceException);
    list->circle->leaves = {};
    list->names = Array<String>{String(), "b"};  // a null array element is skipped
    EXPECT_EQ(proto_read<std::shared_ptr<AllKinds>>(proto_write(list))->names.Length(), 1);
}

TEST_F(ProtoPairs, ReadingMergesScalarsLastWinsAndNestedRecordsKeepWhatIsAbsent)
{
    auto kinds = std::make_shared<AllKinds>();
    kinds->point = Point_s{Fix(5), Fix(6)};
    kinds->text = "kept";
    // i32 = 1, i32 = 2, point { y.raw = 9 }
    proto_read(proto_bytes({0x08, 0x01, 0x08, 0x02, 0x72, 0x04, 0x12, 0x02, 0x08, 0x09}), kinds);
    // The checks look at kinds itself, because proto_read fills the record passed in. The
    // sub-message carries just y, so x stays at 5 while y goes from 6 to 9.
    EXPECT_EQ(kinds->i32, 2);
    EXPECT_EQ(kinds->point.x.raw, 5);
    EXPECT_EQ(kinds->point.y.raw, 9);
    EXPECT_EQ(kinds->text, "kept");
}

TEST_F(ProtoPairs, CollectionsAreReplacedByTheRunRead)
{
    auto kinds = std::make_shared<AllKinds>();
    // Keeps the constructed instance to show that a message without field 15 leaves the very same
    // array in place instead of building an equal one.
    const Array<int32_t> constructed = kinds->numbers;
    proto_read(proto_bytes({0x08, 0x01}), kinds);
    EXPECT_TRUE(kinds->numbers.same_instance(constructed));
    EXPECT_EQ(kinds->numbers.Length(), 4);

    const auto unpacked = proto_read(proto_bytes({0x78, 0x01, 0x78, 0x02, 0x78, 0x7F}), kinds);
    EXPECT_EQ(elements(unpacked->numbers), (std::vector<int32_t>{1, 2, 127}));
    auto other = std::make_shared<AllKinds>();
    proto_read(proto_bytes({0x7A, 0x03, 0x01, 0x02, 0x7F}), other);  // the same, packed
    EXPECT_EQ(elements(other->numbers), (std::vector<int32_t>{1, 2, 127}));
    proto_read(proto_bytes({0x82, 0x01, 0x04, 0x00, 0x00, 0x80, 0x3F}), other);  // packed floats
    EXPECT_EQ(other->singles.Count(), 1);
    EXPECT_EQ(other->singles[0], 1.0f);

    // A later run of the same field replaces the earlier one.
    proto_read(proto_bytes({0x78, 0x01, 0x08, 0x00, 0x78, 0x05}), other);
    // Field 1 stands between the two elements and ends the first run, so {1} gives way to {5}.
    // Adjacent headers would have made one run, {1, 5}.
    EXPECT_EQ(elements(other->numbers), (std::vector<int32_t>{5}));
}

TEST_F(ProtoPairs, BadValuesFail)
{
    // The varint 80 02 is 256, one more than a byte holds, and 80 80 02 is 32768, one more than a
    // signed 16-bit value holds. Such values are refused, not cut to their low bits.
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0x18, 0x80, 0x02})), OverflowException);
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0x10, 0x80, 0x80, 0x02})), OverflowException);
    expect_message<FormatException>([] { proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0x40, 0x02})); },
                                    "Unexpected boolean value");
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0x0D, 0, 0, 0, 0})), FormatException);  // wrong wire type
    // Unknown fields of every wire type are skipped.
    const auto skipped = proto_read<std::shared_ptr<AllKinds>>(
        proto_bytes({0xF8, 0x07, 0x01, 0xF9, 0x07, 1, 2, 3, 4, 5, 6, 7, 8, 0xFA, 0x07, 0x01, 0x00, 0xFD, 0x07, 1, 2, 3, 4,
                     0x08, 0x04}));
    // Field 127 came as varint, fixed 64, length-delimited and fixed 32. The known field stands
    // last, so it reads as 4 when the skips before it took exactly their own bytes.
    EXPECT_EQ(skipped->i32, 4);
}

TEST_F(ProtoPairs, DictionaryKeysMustBePresentAndUnique)
{
    // textById (21): {k: a}, {k: b}
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0xAA, 0x01, 0x06, 0x0A, 0x01, 'k', 0x12, 0x01, 'a',
                                                                    0xAA, 0x01, 0x06, 0x0A, 0x01, 'k', 0x12, 0x01, 'b'})),
                 ArgumentException);
    EXPECT_THROW(proto_read<std::shared_ptr<AllKinds>>(proto_bytes({0xAA, 0x01, 0x03, 0x12, 0x01, 'a'})),
                 ArgumentNullException);
    // Inside one entry, two separate runs of field 2 both add to the entry's list.
    const auto split = proto_read<std::shared_ptr<AllKinds>>(
        proto_bytes({0xB2, 0x01, 0x09, 0x12, 0x00, 0x0A, 0x01, 'p', 0x12, 0x00, 0x12, 0x00}));
    // The key stands between the first point and the other two. Unlike a repeated member of a
    // record, the second run does not replace the first, so 1 + 2 = 3 points.
    EXPECT_EQ(split->pointsByName["p"].Count(), 3);
}

TEST_F(ProtoPairs, AbstractLevelsNeedTheirSubclassPart)
{
    expect_message<FormatException>([] { proto_read<std::shared_ptr<Shape>>(proto_bytes({0x18, 0x01})); },
                                    "No parameterless constructor found for Shape");
    expect_message<FormatException>([] { proto_read<std::shared_ptr<Shape>>(""); },
                                    "No parameterless constructor found for Shape");
    const auto leaf = proto_read<std::shared_ptr<Leaf>>("");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->count, 0);
}

TEST_F(ProtoPairs, PropertiesAreReadThroughTheirSetters)
{
    auto circle = std::make_shared<Circle>();
    proto_read<std::shared_ptr<Shape>>(proto_bytes({0x22, 0x01, 't'}), circle);
    EXPECT_EQ(circle->Title(), "t");
    // One call for one field on the wire shows that reading goes through the setter and does not
    // assign the property a second time.
    EXPECT_EQ(circle->titleWrites, 1);
}

TEST_F(ProtoPairs, ASubclassPartBelowThePresentClassCarriesItsMembersOver)
{
    auto circle = std::make_shared<Circle>();
    circle->name = "c";
    circle->color = ColorEnum::blue;
    // [Circle part: [Ring part: thickness 2.0]]
    const auto result = proto_read<std::shared_ptr<Shape>>(
        proto_bytes({0x52, 0x09, 0xA2, 0x01, 0x06, 0x0A, 0x04, 0x08, 0x80, 0x80, 0x08}), circle);
    // A Circle object cannot turn into a Ring, so a new Ring is made and takes over name and
    // color. Callers have to go on with the returned pointer, since circle is still the old
    // object. The varint 80 80 08 is 8 << 14 = 131072, which is 2.0.
    const auto ring = std::dynamic_pointer_cast<Ring>(result);
    ASSERT_TRUE(ring);
    EXPECT_NE(ring.get(), circle.get());
    EXPECT_EQ(ring->name, "c");
    EXPECT_EQ(ring->color, ColorEnum::blue);
    EXPECT_EQ(ring->thickness, Fix::from_int(2));
}

TEST_F(ProtoPairs, ASiblingSubclassPartEndsAndKeepsTheSharedLevels)
{
    auto square = std::make_shared<Square>();
    square->name = "s";
    square->side = Fix(4);
    // [Circle part: color 0]
    const auto result = proto_read<std::shared_ptr<Shape>>(proto_bytes({0x52, 0x02, 0x18, 0x00}), square);
    const auto circle = std::dynamic_pointer_cast<Circle>(result);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->name, "s");
    EXPECT_EQ(circle->color, ColorEnum::red);

    // Two unrelated subclass parts in one message: the last one decides.
    auto ring = std::make_shared<Ring>();
    ring->name = "r";
    // Field 11, an empty Square part, comes before field 10 with an empty Ring part inside it. The
    // later one settles the class, and name has to survive both.
    const auto last = proto_read<std::shared_ptr<Shape>>(proto_bytes({0x5A, 0x00, 0x52, 0x03, 0xA2, 0x01, 0x00}), ring);
    EXPECT_EQ(typeid(*last), typeid(Ring));
    EXPECT_EQ(last->name, "r");
}

TEST_F(ProtoPairs, ThreeLevelFamilyRoundTripsThroughEveryLevel)
{
    auto holder = std::make_shared<ShapeHolder>();
    auto ring = std::make_shared<Ring>();
    ring->thickness = Fix(1);
    ring->marks = Array<int32_t>{-1};
    ring->named = Dictionary<String, std::shared_ptr<Leaf>>::make();
    auto leaf = std::make_shared<Leaf>();
    leaf->label = "l";
    ring->named.Add("a", leaf);
    auto circle = std::make_shared<Circle>();
    circle->radius = Fix(-3);
    // The elements are declared as Shape but differ in depth: a Ring is written as a part inside
    // the Circle part, while Circle and Square take one part each.
    holder->shapes = Array<std::shared_ptr<Shape>>{ring, circle, std::make_shared<Square>()};
    const auto back = proto_read<std::shared_ptr<ShapeHolder>>(proto_write(holder));
    EXPECT_TRUE(reflection::deep_equals(back, holder));
    EXPECT_EQ(typeid(*back->shapes[0]), typeid(Ring));
    EXPECT_EQ(typeid(*back->shapes[1]), typeid(Circle));
    EXPECT_EQ(typeid(*back->shapes[2]), typeid(Square));
}

}  // namespace

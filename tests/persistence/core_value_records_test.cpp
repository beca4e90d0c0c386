// The persisted forms of the core library's value records and of the random
// generator, as the program registers them at start-up.
#include "core/color.h"
#include "core/contact_point.h"
#include "core/easings.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_ellipse.h"
#include "core/fix_modifier.h"
#include "core/random_generator.h"
#include "core/vec2.h"
#include "core/zone.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Registers the record types and their proto forms before each test, so both calls are repeated
// when several tests run in one process.
class CoreValueRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_persistence_record_types();
        register_persistence_proto_types();
    }
};

// Takes the next `count` numbers and moves the generator on by as many, so two calls on one
// generator give different runs.
std::vector<int32_t> draws(RandomGenerator& generator, int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.InternalSample());
    return values;
}

TEST_F(CoreValueRecords, VectorsWriteEveryComponentAsAFixSubMessage)
{
    // Zero components are written, not left out: each is a field header, the length 2, and an
    // inner field 1 holding 0.
    EXPECT_EQ(proto_write(FixVec2{}), proto_bytes({0x0A, 0x02, 0x08, 0x00, 0x12, 0x02, 0x08, 0x00}));
    // A negative raw value is a ten-byte varint without zigzag.
    EXPECT_EQ(proto_write(FixVec2{Fix(-65536), Fix(0)}),
              proto_bytes({0x0A, 0x0B, 0x08, 0x80, 0x80, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x12, 0x02, 0x08, 0x00}));
    EXPECT_EQ(proto_write(FixVec3{Fix(1), Fix(2), Fix(3)}),
              proto_bytes({0x0A, 0x02, 0x08, 0x01, 0x12, 0x02, 0x08, 0x02, 0x1A, 0x02, 0x08, 0x03}));
    // An empty sub-message keeps the present component.
    const FixVec2 present{Fix(7), Fix(9)};
    // The bytes hold field 2 with length 0 and no field 1 at all, so both ways of saying nothing
    // about a component leave its old value, here 7 and 9.
    EXPECT_EQ(proto_read(proto_bytes({0x12, 0x00}), present), present);
}

TEST_F(CoreValueRecords, BoxesZonesAndContactsComeBackFromTheirBytes)
{
    // All six numbers differ, and the signs are mixed, so a swapped corner or component would show
    // up in the comparison.
    const FixBoundingBox3d_s box{FixVec3{Fix(-1), Fix(2), Fix(3)}, FixVec3{Fix(4), Fix(-5), Fix(6)}};
    EXPECT_EQ(proto_read<FixBoundingBox3d_s>(proto_write(box)), box);
    const FixBoundingBox2d_s flat{FixVec2{Fix(1), Fix(2)}, FixVec2{Fix(3), Fix(4)}};
    EXPECT_EQ(proto_read<FixBoundingBox2d_s>(proto_write(flat)), flat);

    Zone_s zone(Array<FixVec2>({FixVec2{Fix(1), Fix(2)}, FixVec2{Fix(3), Fix(4)}, FixVec2{Fix(5), Fix(6)}}));
    const Zone_s back = proto_read<Zone_s>(proto_write(zone));
    ASSERT_FALSE(back.pointArray.is_null());
    ASSERT_EQ(back.pointArray.Length(), 3);
    EXPECT_EQ(back.pointArray[2], (FixVec2{Fix(5), Fix(6)}));

    // The largest unsigned value and -1 try both integer members at an end of their range, where a
    // wrong width or sign would change them.
    const ContactPoint_s contact{FixVec2{Fix(1), Fix(2)}, FixVec2{Fix(3), Fix(4)}, 0xFFFFFFFFu, -1, true};
    std::string bytes = proto_write(contact);
    EXPECT_EQ(proto_read<ContactPoint_s>(bytes), contact);
    // Field numbers 6 and above are skipped.
    bytes += proto_bytes({0x30, 0x05, 0x3A, 0x01, 0x00});
    // The added bytes are field 6 as a varint and field 7 as a one-byte block. The reader has to
    // step over both wire types and still end exactly at the end of the message.
    EXPECT_EQ(proto_read<ContactPoint_s>(bytes), contact);
}

// A null array and an array of length 0 both write nothing, so the difference between them is
// lost: either one reads back into a fresh record as null.
TEST_F(CoreValueRecords, AZoneWithoutPointsIsAnEmptyMessageThatLeavesTheArray)
{
    EXPECT_TRUE(proto_write(Zone_s{}).empty());
    EXPECT_TRUE(proto_write(Zone_s(Array<FixVec2>(0))).empty());
    EXPECT_TRUE(proto_read<Zone_s>(std::string()).pointArray.is_null());
    // The triangle list is a cache, not part of the record.
    Zone_s square(Array<FixVec2>({FixVec2{Fix(0), Fix(0)}, FixVec2{Fix(0), Fix(1)}, FixVec2{Fix(1), Fix(1)}, FixVec2{Fix(1), Fix(0)}}));
    // The bytes are taken before the triangles are computed, to compare with those written once
    // the cache is filled.
    const std::string before = proto_write(square);
    square.get_triangulated();
    EXPECT_EQ(proto_write(square), before);
}

TEST_F(CoreValueRecords, ModifiersWriteOnlyDeclaredModifications)
{
    const FixModifier_s modifier{ValueModificationEnum::max, Fix(0x20000)};
    // The enumeration value 4 is field 1. The raw value 0x20000 takes three varint bytes, 80 80 08
    // (8 shifted left by 14 is 131072), which with the inner header gives the sub-message length
    // 4.
    EXPECT_EQ(proto_write(modifier), proto_bytes({0x08, 0x04, 0x12, 0x04, 0x08, 0x80, 0x80, 0x08}));
    EXPECT_EQ(proto_read<FixModifier_s>(proto_write(modifier)), modifier);
    // An undeclared value, here 7, is refused on writing as well as on reading, so it can neither
    // enter nor leave a file unnoticed.
    EXPECT_THROW(proto_write(FixModifier_s{static_cast<ValueModificationEnum>(7), Fix(0)}), FormatException);
    EXPECT_THROW(proto_read<FixModifier_s>(proto_bytes({0x08, 0x07})), FormatException);
}

TEST_F(CoreValueRecords, AWrittenGeneratorContinuesTheSameSequence)
{
    auto generator = std::make_shared<RandomGenerator>();
    generator->init(42);
    // Seven draws move the generator away from its freshly seeded state, so the indexes compared
    // below are not merely the starting ones.
    draws(*generator, 7);
    const std::string bytes = proto_write(generator);
    const auto back = proto_read<std::shared_ptr<RandomGenerator>>(bytes, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->inext, generator->inext);
    EXPECT_EQ(back->inextp, generator->inextp);
    // Sixty draws are more than the array has slots (56), so the run also goes through values that
    // the restored generator has itself replaced.
    EXPECT_EQ(draws(*back, 60), draws(*generator, 60));
}

TEST_F(CoreValueRecords, TheSeedArrayReadsFromSeparateOrPackedFields)
{
    RandomGenerator seeded;
    seeded.init(5);
    // Fields 1 and 2 hold the indexes 0 and 21 that init leaves behind; the comparison with the
    // written bytes further down confirms them.
    std::string separate = proto_bytes({0x08, 0x00, 0x10, 0x15});
    std::string packedValues;
    for (int i = 0; i < 56; ++i) {
        std::string varint;
        // Encodes one value as a varint, lowest seven bits first, with the top bit set on every
        // byte but the last: 300 becomes AC 02. The unsigned cast makes the shift bring in zeros,
        // so the loop ends for negative values too.
        for (uint32_t v = static_cast<uint32_t>(seeded.seedArray[i]); ; v >>= 7) {
            if (v < 0x80) { varint.push_back(static_cast<char>(v)); break; }
            varint.push_back(static_cast<char>((v & 0x7F) | 0x80));
        }
        // In the separate form each value repeats the header of field 3, while the packed form
        // collects bare values behind a single header.
        separate += proto_bytes({0x18}) + varint;
        packedValues += varint;
    }
    // The length below is written by hand in two groups of seven bits, so it has to stay under
    // 0x4000.
    ASSERT_LT(packedValues.size(), 0x4000u);
    // Header 0x1A is field 3 again, now as one block with a length. A length of 280 would be
    // written 98 02.
    const std::string packed = proto_bytes({0x08, 0x00, 0x10, 0x15, 0x1A, static_cast<int>((packedValues.size() & 0x7F) | 0x80),
                                            static_cast<int>(packedValues.size() >> 7)}) + packedValues;

    const auto fromSeparate = proto_read<std::shared_ptr<RandomGenerator>>(separate, nullptr);
    const auto fromPacked = proto_read<std::shared_ptr<RandomGenerator>>(packed, nullptr);
    ASSERT_TRUE(fromSeparate && fromPacked);
    // Written arrays are never packed.
    EXPECT_EQ(proto_write(std::make_shared<RandomGenerator>(seeded)), separate);
    // Drawing changes `seeded`, so the check of its written bytes has to come before this line.
    const std::vector<int32_t> expected = draws(seeded, 10);
    EXPECT_EQ(draws(*fromSeparate, 10), expected);
    EXPECT_EQ(draws(*fromPacked, 10), expected);
}

TEST_F(CoreValueRecords, AnUnseededGeneratorWritesNoArrayAndStillSeedsItself)
{
    const auto unseeded = std::make_shared<RandomGenerator>();
    // Both indexes are written even though they are 0, while the null array adds no field 3.
    EXPECT_EQ(proto_write(unseeded), proto_bytes({0x08, 0x00, 0x10, 0x00}));
    const auto back = proto_read<std::shared_ptr<RandomGenerator>>(proto_write(unseeded), nullptr);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->seedArray.is_null());
    // The first draw from a generator without an array creates its 56 slots. Only the sign of the
    // number is checked here, not its value.
    const int32_t first = back->InternalSample();
    EXPECT_GE(first, 0);
    EXPECT_EQ(back->seedArray.Length(), 56);
    // An empty message still gives a generator.
    EXPECT_TRUE(proto_read<std::shared_ptr<RandomGenerator>>(std::string(), nullptr));
}

TEST_F(CoreValueRecords, ADeepCopyOfAGeneratorDrawsIndependently)
{
    auto generator = std::make_shared<RandomGenerator>();
    generator->init(0);
    const auto copy = reflection::deep_clone(generator);
    ASSERT_TRUE(copy);
    // A shared array would let draws from one generator disturb the other. The copy draws first
    // below, and the original must still give the same five numbers.
    ASSERT_FALSE(copy->seedArray.same_instance(generator->seedArray));
    EXPECT_EQ(draws(*copy, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
    EXPECT_EQ(draws(*generator, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
}

TEST_F(CoreValueRecords, TheEllipseIsReflectedButNeverPersisted)
{
    // A key of -1 means the model has no entry for the type; registered types such as
    // FixModifier_s have a key of 0 or more.
    EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type_of<FixEllipse_s>()), -1);
    EXPECT_GE(StandaloneTypeModel::GetKeyImpl(type_of<FixModifier_s>()), 0);
    const FixEllipse_s ellipse{FixVec2{Fix(1), Fix(2)}, FixVec2{Fix(3), Fix(4)}};
    // Copying works from the two reflected members alone and needs no entry in the proto model.
    EXPECT_EQ(reflection::deep_clone(ellipse), ellipse);
    EXPECT_EQ(reflection::get_member_array(type_of<FixEllipse_s>(), false).Length(), 2);
}


TEST_F(CoreValueRecords, EasingKindsArePersistedByValueCountIncluded)
{
    // Standing alone, an enumeration is written as field 1 and read back from
    // that field, header included.
    EXPECT_EQ(proto_write(CurveKeyTypeEnum::smooth), proto_bytes({0x08, 0x05}));
    // `count` is 34 (0x22) and is accepted like a real kind, so the range check has to include it.
    EXPECT_EQ(proto_write(CurveKeyTypeEnum::count), proto_bytes({0x08, 0x22}));
    for (const auto kind : {static_cast<CurveKeyTypeEnum>(0), static_cast<CurveKeyTypeEnum>(1),
                            static_cast<CurveKeyTypeEnum>(2), CurveKeyTypeEnum::count}) {
        EXPECT_EQ(proto_read<CurveKeyTypeEnum>(proto_write(kind)), kind);
        EXPECT_EQ(reflection::deep_clone(kind), kind);
    }
    // 33 (0x21) is the last kind before `count`, and 35 (0x23) below is the first value refused.
    // Adding a kind would shift all three numbers.
    EXPECT_EQ(proto_read<CurveKeyTypeEnum>(proto_bytes({0x08, 0x21})), CurveKeyTypeEnum::bounceEaseInOut);
    EXPECT_THROW(proto_read<CurveKeyTypeEnum>(proto_bytes({0x08, 0x23})), FormatException);
    EXPECT_THROW(proto_write(static_cast<CurveKeyTypeEnum>(35)), FormatException);
}

} // namespace

namespace {

TEST_F(CoreValueRecords, FloatVectorsAndColoursKeepTheirByteForms)
{
    // Floats are written as four fixed bytes after their header, and a zero component is written
    // too.
    EXPECT_EQ(proto_write(Vec2{0.0f, 0.0f}), proto_bytes({0x0D, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0x00}));
    // A colour component is a byte: 256 is refused, not cut.
    EXPECT_THROW(proto_read<Color_s>(proto_bytes({0x08, 0x80, 0x02})), OverflowException);
    // FF 01 is 127 + 128 = 255, the largest component that still fits.
    EXPECT_EQ(proto_read<Color_s>(proto_bytes({0x08, 0xFF, 0x01})).r, 255);
}

}  // namespace

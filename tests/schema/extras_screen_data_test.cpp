// The extras content record: its defaults as read from an empty message, the
// wire form of a new biography and of the two phase vectors, packed section
// lists read as unpacked ones, a section style beyond `count` refused both
// ways, the biography's Name over its text key, and a filled record coming
// back equal.
#include "schema/extras_screen_data.h"

#include "persistence/attributes.h"
#include "persistence/reflection.h"
#include "schema/sprite_data.h"

#include "record_checks.h"

#include <gtest/gtest.h>

namespace {

using Extras = ExtrasScreenData;
using Style = CreditsScreen::SectionStyleEnum;

class ExtrasScreenForm : public schema_checks::SchemaRecords {};

TEST_F(ExtrasScreenForm, AnEmptyMessageReadsTheDefaults)
{
    const auto extras = proto_read<std::shared_ptr<Extras>>(std::string());
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->credits_scroll_speed, 154.28572f);
    // The literal and the quotient must round to the same float, so either spelling can be used
    // for the default.
    EXPECT_EQ(extras->credits_scroll_speed, 1080.0f / 7.0f);
    EXPECT_EQ(extras->credits_scroll_speed_min, -2.0f);
    EXPECT_EQ(extras->credits_scroll_speed_max, 2.0f);
    // The style list is not empty by default: one style is already there, while the artwork and
    // biography lists stay null.
    ASSERT_EQ(extras->styleArray.Length(), 1);
    const Extras::CreditsStyle& style = *extras->styleArray[0];
    EXPECT_EQ(style.style, Style::centered);
    EXPECT_EQ(style.spaceBeforeSection, 2.0f);
    EXPECT_EQ(style.spaceBeforeTitle, 0.5f);
    EXPECT_EQ(style.twoColumnOverlapFactor, 0.5f);
    // These lists are null, not merely empty; code that walks them has to allow for that.
    EXPECT_TRUE(style.affectedSections.is_null());
    EXPECT_TRUE(style.twoColumnSwapAt.is_null());
    EXPECT_EQ(extras->startEndFrameCount, Vec2(0, 0));
    EXPECT_EQ(extras->startEndDuration, Vec2(0, 0));
    EXPECT_TRUE(extras->artworkCollectionArray.is_null());
    EXPECT_TRUE(extras->bioArray.is_null());
}

TEST_F(ExtrasScreenForm, ANewRecordWritesItsSpeedsStyleAndBothZeroPhases)
{
    // The first 0x0A is the length 10, not a tag; the tag is put in front by the caller. Then come
    // fields 1 and 2 as four-byte floats, tagged 0x0D and 0x15.
    const std::string zeroVector = proto_bytes({0x0A, 0x0D, 0, 0, 0, 0, 0x15, 0, 0, 0, 0});
    // Null lists write nothing, so the output begins at field 3. The default style under field 6
    // has 0x11 = 17 bytes: two for the style and five for each of three floats. The vectors follow
    // under fields 7 and 8, written even though they are zero.
    EXPECT_EQ(proto_write(std::make_shared<Extras>()),
              proto_bytes({0x1D, 0x25, 0x49, 0x1A, 0x43,  // 154.28572
                           0x25, 0x00, 0x00, 0x00, 0xC0,  // -2
                           0x2D, 0x00, 0x00, 0x00, 0x40,  // 2
                           0x32, 0x11, 0x08, 0x00, 0x15, 0x00, 0x00, 0x00, 0x40, 0x1D, 0x00, 0x00, 0x00, 0x3F,
                           0x3D, 0x00, 0x00, 0x00, 0x3F,
                           0x3A}) + zeroVector +
                  proto_bytes({0x42}) + zeroVector);
}

TEST_F(ExtrasScreenForm, ABiographyWithNoRatingsStillWritesAllFive)
{
    // Length 2, then an empty field 1: an unset reference still writes its message. It appears
    // under fields 2, 3 and 4, while the null texts leave no trace.
    const std::string noPicture = proto_bytes({0x02, 0x0A, 0x00});
    // The five ratings are fields 11 to 15, each written as a zero, so a reader finds all of them
    // even when none was set.
    EXPECT_EQ(proto_write(std::make_shared<Extras::BioInfo>()),
              proto_bytes({0x12}) + noPicture + proto_bytes({0x1A}) + noPicture + proto_bytes({0x22}) + noPicture +
                  proto_bytes({0x58, 0x00, 0x60, 0x00, 0x68, 0x00, 0x70, 0x00, 0x78, 0x00}));
}

TEST_F(ExtrasScreenForm, PackedSectionListsReadAsUnpackedAndWriteUnpacked)
{
    // Both strings hold 0, 3 and 7 for field 4. Unpacked, each value has its own tag 0x20; packed,
    // one tag 0x22 and a length of 3 cover them all.
    const std::string unpacked = proto_bytes({0x20, 0x00, 0x20, 0x03, 0x20, 0x07});
    const std::string packed = proto_bytes({0x22, 0x03, 0x00, 0x03, 0x07});
    const auto one = proto_read<std::shared_ptr<Extras::CreditsStyle>>(unpacked);
    const auto other = proto_read<std::shared_ptr<Extras::CreditsStyle>>(packed);
    ASSERT_EQ(other->affectedSections.Length(), 3);
    EXPECT_EQ(other->affectedSections[2], 7);
    EXPECT_TRUE(reflection::deep_equals(one, other));
    // The record was read from the packed form, yet it is written unpacked: the form of the input
    // is not remembered.
    EXPECT_NE(proto_write(other).find(unpacked), std::string::npos);
    EXPECT_EQ(proto_write(other).find(packed), std::string::npos);
}

TEST_F(ExtrasScreenForm, AStyleBeyondCountIsRefusedWritingAndReading)
{
    auto style = std::make_shared<Extras::CreditsStyle>();
    // The value count is 4 and passes although it is no usable style; 5 is the first value
    // refused.
    style->style = Style::count;
    EXPECT_NO_THROW(proto_write(style));
    style->style = static_cast<Style>(5);
    EXPECT_THROW(proto_write(style), FormatException);
    // In the record {1: 4} reads as count and {1: 5} fails; standing alone likewise.
    EXPECT_EQ(proto_read<std::shared_ptr<Extras::CreditsStyle>>(proto_bytes({0x08, 0x04}))->style, Style::count);
    EXPECT_THROW(proto_read<std::shared_ptr<Extras::CreditsStyle>>(proto_bytes({0x08, 0x05})), FormatException);
    // A bare enum is read as if it were field 1 of a message, which is why the same bytes serve
    // for the record and for the value alone.
    EXPECT_EQ(proto_read<Style>(proto_bytes({0x08, 0x04})), Style::count);
    EXPECT_THROW(proto_read<Style>(proto_bytes({0x08, 0x05})), FormatException);
    EXPECT_THROW(proto_write(static_cast<Style>(5)), FormatException);
}

TEST_F(ExtrasScreenForm, ABiographysNameIsItsTextKeyAndIsNotStored)
{
    Extras::BioInfo bio;
    bio.set_Name(String("BIO_KEX"));
    // Setting the name fills the text key, so there is one value behind both and they cannot drift
    // apart.
    EXPECT_EQ(bio.decription.str(), "BIO_KEX");
    // Reflection finds no member called Name, so it has no place in the record's stored fields.
    EXPECT_EQ(reflection::get_member_by_name(type_of<Extras::BioInfo>(), String("Name")).memberInfo, nullptr);

    const auto marked = [&](const char* member) {
        return reflection::has_attribute<NoAssetLoadingDependencyAttribute>(
            reflection::get_member_by_name(type_of<Extras::BioInfo>(), String(member)).memberInfo, true);
    };
    // Only the sprite reference carries the mark. The portrait is checked as well, to show that
    // the mark is set per member and not for the whole record.
    EXPECT_TRUE(marked("spriteRef"));
    EXPECT_FALSE(marked("backgroundPortraitRef"));
}

TEST_F(ExtrasScreenForm, AFilledRecordComesBackEqual)
{
    auto extras = std::make_shared<Extras>();
    auto album = std::make_shared<Extras::ArtworkCollection>();
    album->set_Name(String("ART_CONCEPTS"));
    album->unlockCondition = std::make_shared<GameCondition::Constant>(false, String("LOCKED"));
    // The second reference is empty and must still come back, or the list would shrink from two
    // entries to one.
    album->itemArray = {AssetRef_s<SpriteData>(String("Art/one")), AssetRef_s<SpriteData>()};
    auto bio = std::make_shared<Extras::BioInfo>();
    bio->fullname = String("KEX_FULLNAME");
    bio->power = 3;
    bio->stamina = -1;
    auto style = std::make_shared<Extras::CreditsStyle>();
    style->style = Style::twoColumns;
    style->affectedSections = {1, 2};
    style->twoColumnSwapAt = {5};
    style->set_Name(String("columns"));
    extras->artworkCollectionArray = {album};
    extras->bioArray = {bio};
    // The first style equals the default one. Reading must replace the default list, or three
    // styles would come back instead of two.
    extras->styleArray = {std::make_shared<Extras::CreditsStyle>(), style};
    extras->startEndFrameCount = Vec2(120, 60);
    extras->startEndDuration = Vec2(2, 1.5f);
    schema_checks::expect_round_trip(extras);
}

}  // namespace

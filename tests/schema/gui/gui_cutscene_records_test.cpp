// GUI cut-scene records: keyframes of every kind through their root, tracks
// and their time-ordered keyframe arrays.
#include "schema/gui/gui_cutscene_data.h"
#include "schema/record_checks.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using schema_checks::expect_round_trip;
using Keyframe = GuiCutsceneData::Keyframe;
using Track = GuiCutsceneData::CutsceneTrack;

// Checks the wire form of cut-scene keyframes and of the tracks that hold them. A keyframe is read
// through its abstract base, with a leading part that names its kind, followed by the shared time
// and easing. A track keeps a separate array for each kind and stores it in time order, whether
// the keys arrive from bytes or through a setter. The tests therefore cover single keyframes
// first, then how tracks write, sort, replace and type-check their arrays.
class GuiCutsceneRecords : public schema_checks::SchemaRecords {};

// The default easing, hold, is written as 1, the same value a newly constructed keyframe carries,
// so keys made with a time alone differ from the defaults in nothing but that time.
template <class K>
std::shared_ptr<K> key_at(int32_t time, CurveKeyTypeEnum ease = CurveKeyTypeEnum::hold)
{
    auto key = std::make_shared<K>();
    key->set_Time(time);
    key->easeType = ease;
    return key;
}

// Tracks have no kind part; their fields start at the first byte.
std::shared_ptr<Track> read_track(const std::string& hex)
{
    return proto_read<std::shared_ptr<Track>>(hex_bytes(hex));
}

TEST_F(GuiCutsceneRecords, EveryKeyframeKindAtItsDefaultsAndPopulated)
{
    auto offset = key_at<Keyframe::Offset>(12, CurveKeyTypeEnum::count);
    offset->set_positionOffset({-3.0f, 7.5f});
    auto color = key_at<Keyframe::Color>(13, CurveKeyTypeEnum::once);
    color->color = {9, 8, 7, 6};
    // A negative time checks that the sign survives the varint encoding.
    auto scale = key_at<Keyframe::Scale>(-1, CurveKeyTypeEnum::linear);
    scale->scale = {2.0f, 0.5f};
    auto cursor = key_at<Keyframe::Cursor>(1000, CurveKeyTypeEnum::backEaseInOut);
    cursor->cursor = 0.25f;
    // The elements are base pointers, so every key is written and read through the root. The first
    // four are at their constructor values, the rest are populated.
    const std::vector<std::shared_ptr<Keyframe>> keys = {
        std::make_shared<Keyframe::Offset>(), std::make_shared<Keyframe::Color>(), std::make_shared<Keyframe::Scale>(),
        std::make_shared<Keyframe::Cursor>(), offset, color, scale, cursor};
    for (const auto& key : keys) {
        SCOPED_TRACE(typeid(*key).name());
        expect_round_trip(key);
    }
}

TEST_F(GuiCutsceneRecords, KeyframeBytesPutTheKindPartFirst)
{
    auto cursor = key_at<Keyframe::Cursor>(30, CurveKeyTypeEnum::linear);
    cursor->cursor = 0.5f;
    // 32 05 opens kind part 6 with five bytes, 0D and the float 0.5. The base fields follow it: 08
    // 1E is time 30 and 28 02 is linear easing.
    EXPECT_EQ(to_hex(proto_write(std::shared_ptr<Keyframe>(cursor))), "32 05 0D 00 00 00 3F 08 1E 28 02");
    EXPECT_EQ(to_hex(proto_write(std::shared_ptr<Keyframe>(std::make_shared<Keyframe::Offset>()))),
              "12 0C 0A 0A 0D 00 00 00 00 15 00 00 00 00 08 00 28 01");
    const auto back = std::dynamic_pointer_cast<Keyframe::Cursor>(
        proto_read<std::shared_ptr<Keyframe>>(hex_bytes("32 05 0D 00 00 00 3F 08 1E 28 02")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Time(), 30);
    EXPECT_EQ(back->cursor, 0.5f);
}

TEST_F(GuiCutsceneRecords, AKeyframeWithoutItsKindPartFirstCannotBeCreated)
{
    // The third and fifth inputs do contain a kind part, but field 1 or field 7 comes before it,
    // and the object has to be created at the first field.
    for (const char* hex : {"", "08 1E", "08 1E 32 00", "28 02", "38 01 1A 00"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(test_support::message_of<FormatException>(
                      [&] { proto_read<std::shared_ptr<Keyframe>>(hex_bytes(hex)); }),
                  "No parameterless constructor found for GuiCutsceneData+Keyframe");
    }
}

TEST_F(GuiCutsceneRecords, TracksWriteBothNamesAndTheirNonEmptyArrays)
{
    // Fields 1 and 5 are the two names, written even when empty. Empty arrays add no bytes.
    EXPECT_EQ(to_hex(proto_write(std::make_shared<Track>())), "0A 00 2A 00");
    auto track = std::make_shared<Track>();
    // A null array is stored as null and, like an empty one, writes nothing. It would therefore
    // read back as the constructor's empty array, not as null.
    track->set_ColorKeyframeArray(nullptr);
    track->set_CursorKeyframeArray({key_at<Keyframe::Cursor>(1)});
    // 32 0B is the track's cursor slot with 11 bytes: a kind part of 7 and 4 for time and easing.
    // The inner 32 is the keyframe's own kind number, which happens to equal the slot's.
    EXPECT_EQ(to_hex(proto_write(track)), "0A 00 2A 00 32 0B 32 05 0D 00 00 00 00 08 01 28 01");
    EXPECT_TRUE(track->ColorKeyframeArray().is_null());

    // A track without field 3 keeps the constructor's empty colour array.
    const auto back = read_track("0A 01 41");
    EXPECT_EQ(back->targetGui, "A");
    EXPECT_EQ(back->trackName, "");
    EXPECT_EQ(back->ColorKeyframeArray().Length(), 0);
}

TEST_F(GuiCutsceneRecords, KeysAreStoredInStableTimeOrderAndARunReplacesTheSlot)
{
    // Offset keys at 30, 10, 20 and a second key at 10 whose offset x is 1.
    const auto track = read_track("12 04 12 00 08 1E 12 04 12 00 08 0A 12 04 12 00 08 14 "
                                  "12 0B 12 07 0A 05 0D 00 00 80 3F 08 0A");
    const auto keys = track->OffsetKeyframeArray();
    // The wire order 30, 10, 20, 10 becomes 10, 10, 20, 30. The two keys at 10 keep their arrival
    // order, so x = 0 comes before x = 1; an unstable sort could swap them.
    ASSERT_EQ(keys.Length(), 4);
    EXPECT_EQ(keys[0]->Time(), 10);
    EXPECT_EQ(keys[0]->positionOffset().x, 0.0f);
    EXPECT_EQ(keys[1]->Time(), 10);
    EXPECT_EQ(keys[1]->positionOffset().x, 1.0f);
    EXPECT_EQ(keys[2]->Time(), 20);
    EXPECT_EQ(keys[3]->Time(), 30);

    // A later run replaces the slot; the written keys come back in order.
    const auto replaced = read_track("12 04 12 00 08 05 0A 00 12 04 12 00 08 07");
    // The name field (0A 00) separates the keys at 5 and 7, so the second run discards the first.
    ASSERT_EQ(replaced->OffsetKeyframeArray().Length(), 1);
    EXPECT_EQ(replaced->OffsetKeyframeArray()[0]->Time(), 7);
    EXPECT_TRUE(reflection::deep_equals(read_track(to_hex(proto_write(track))), track));
}

TEST_F(GuiCutsceneRecords, TheSetterSortsACopyAndLeavesTheArrayHandedIn)
{
    Track track;
    // Unsorted on purpose, with a null in the middle, to show that sorting does not read the time
    // of a missing key.
    const Track::ScaleKeys keys = {key_at<Keyframe::Scale>(3), nullptr, key_at<Keyframe::Scale>(1)};
    track.set_ScaleKeyframeArray(keys);
    // The caller's array still begins with 3, so the sort did not work in place.
    EXPECT_EQ(keys[0]->Time(), 3);
    const auto stored = track.ScaleKeyframeArray();
    EXPECT_FALSE(stored.same_instance(keys));
    ASSERT_EQ(stored.Length(), 3);
    EXPECT_EQ(stored[0]->Time(), 1);
    EXPECT_EQ(stored[1]->Time(), 3);
    // The null ends up behind the timed keys and is not dropped.
    EXPECT_EQ(stored[2], nullptr);
}

// Array elements are decoded through the keyframe root, so the bytes can name any kind. The slot's
// element type is what rejects a wrong one, with an exception and not a skipped or null key.
TEST_F(GuiCutsceneRecords, AKeyOfAnotherKindInAnArrayIsAnInvalidCast)
{
    // A colour key (kind 3) under the offset keys' field 2.
    EXPECT_THROW(read_track("12 02 1A 00"), InvalidCastException);
}

}  // namespace

// The stored form of feedbacks, sprite effects, full-screen effects and
// particle emitters: what a default record writes, which members keep their
// initial values when a message leaves them out, and the undeclared values
// and colour bytes that reading refuses.
#include "schema/feedback_data.h"

#include "core/exceptions.h"
#include "support/record_test.h"

#include <cstddef>
#include <memory>
#include <string>

namespace {

using FeedbackRecords = RecordTest;

// Bytes from hexadecimal digits, spaces anywhere.
std::string bytes_of(const std::string& hex)
{
    // Spaces are dropped and the digits regrouped because the strings in these tests group bytes
    // by field, while hex_bytes is handed one space after each pair: "A206021804" becomes "A2 06
    // 02 18 04 ". The digit count must be even, since an odd one would leave a last group of a
    // single digit.
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits.push_back(c);
    std::string spaced;
    for (size_t i = 0; i < digits.size(); i += 2) spaced += digits.substr(i, 2) + ' ';
    return hex_bytes(spaced);
}

// Reads into a new record of `type` and gives true when reading throws either of the two caught
// exceptions. A read that completes gives false, and an exception of another kind passes through
// and fails the calling test.
bool refused(const std::string& bytes, const Type* type)
{
    try {
        StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type);
    } catch (const FormatException&) {
        return true;
    } catch (const OverflowException&) {
        return true;
    }
    return false;
}

TEST_F(FeedbackRecords, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    for (const Type* type : {type_of<FeedbackData>(), type_of<AnimatedSpriteEffectData>(), type_of<FullScreenEffectData>(),
                             type_of<ParticleEmitterData>(), type_of<ControllerRumbleData>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(FeedbackRecords, ADefaultFeedbackWritesItsReferencesAndNumbersButNoNullTextOrRecord)
{
    // A header byte is the field number shifted left by three plus the wire type. So 12 04 opens
    // field 2 with four bytes, holding a reference message (0A 02) whose own path is empty (0A
    // 00), while 22 02 0A 00 holds an empty path one level higher. Fields 1, 5, 6 and 14 are
    // absent because their members are null.
    EXPECT_EQ(to_hex(proto_write(std::make_shared<FeedbackData>())),
              to_hex(bytes_of("12040A020A00 1A040A020A00 22020A00 3A040A020A00 42040A020A00 4D00000000 52020A00"
                               " 5D00000000 6500000000 6A0A0D0000803F150000803F 7D00000000")));
}

TEST_F(FeedbackRecords, AnInlineEffectIsWrittenAfterItsEmptyReference)
{
    auto feedback = std::make_shared<FeedbackData>();
    // The effect is held in memory by the reference itself, with no path, so reading back must
    // build a new effect from the nested bytes. The members left null must still be null
    // afterwards.
    feedback->fullScreenEffectDataRef = AssetRefOrInline_s<FullScreenEffectData>(std::make_shared<FullScreenEffectData>());
    const auto back = proto_read<std::shared_ptr<FeedbackData>>(proto_write(feedback));
    ASSERT_NE(back->fullScreenEffectDataRef.asset, nullptr);
    EXPECT_TRUE(back->fullScreenEffectDataRef.asset->quakeOnDestroyables);
    EXPECT_EQ(back->spriteEffectData, nullptr);
    EXPECT_EQ(back->particleEmitter, nullptr);
}

TEST_F(FeedbackRecords, AnEmitterAlwaysWritesBothItsRecordsWithEveryMember)
{
    // These bytes add up to 24, the length 18 after header A2 06, which is field 100. The particle
    // bytes below add up to 76, the length 4C after AA 06, field 101. Adding a member to either
    // record changes its length byte as well.
    const std::string emitter = "0D00007042 150000803F 1800 220A0D0000803F150000803F";
    const std::string zeroVec2 = "0D00000000 1500000000";
    // The run of nine FF bytes and 01 is -1: a negative integer is sign-extended to 64 bits and so
    // takes ten varint bytes.
    const std::string particle = "0A020A00 10FFFFFFFFFFFFFFFFFF01 1A0A" + zeroVec2 + " 220A" + zeroVec2 + " 2A0A" + zeroVec2 +
                                 " 320A0D0000803F1500000000 3800 4000 4802 550000803F 5800";
    EXPECT_EQ(to_hex(proto_write(std::make_shared<ParticleEmitterData>())),
              to_hex(bytes_of("A20618" + emitter + " AA064C" + particle)));
}

TEST_F(FeedbackRecords, MembersLeftOutOfAMessageKeepTheirInitialValues)
{
    // duration 1.0 alone, then with quakeOnDestroyables written false.
    EXPECT_TRUE(proto_read<std::shared_ptr<FullScreenEffectData>>(bytes_of("0D0000803F"))->quakeOnDestroyables);
    // 50 00 is field 10 written as zero. A stored false must win over the initial true, which is
    // why leaving the field out and writing false give different results.
    EXPECT_FALSE(proto_read<std::shared_ptr<FullScreenEffectData>>(bytes_of("0D0000803F 5000"))->quakeOnDestroyables);

    const auto effect = proto_read<std::shared_ptr<AnimatedSpriteEffectData>>(bytes_of("0801"));
    EXPECT_TRUE(effect->emitParticles);
    EXPECT_EQ(effect->particleLife, 50);
    EXPECT_EQ(effect->pauseBeforeLoop, -1.0f);
    EXPECT_EQ(effect->colorizeColor, Color_s::white);
}

TEST_F(FeedbackRecords, UndeclaredValuesAndColourBytesAbove255AreRefused)
{
    // Every message is well formed, so the value itself causes the refusal. In 22 03 08 80 02,
    // field 4 is a three-byte colour whose field 1 is 256, one more than a byte can hold. The
    // feedback and emitter cases put the bad value inside a nested record, so the error has to
    // come out through the outer read.
    const struct {
        const char* what;
        const Type* type;
        std::string bytes;
    } cases[] = {
        {"a shake style of 9", type_of<FullScreenEffectData>(), bytes_of("1809")},
        {"a zoom ramp of 5", type_of<FullScreenEffectData>(), bytes_of("5805")},
        {"a darkening red of 256", type_of<FullScreenEffectData>(), bytes_of("2203088002")},
        {"a particle blend of 8", type_of<AnimatedSpriteEffectData>(), bytes_of("3008")},
        {"a particle fade of 6 in a feedback's sprite effect", type_of<FeedbackData>(), bytes_of("2A022006")},
        {"an emitter rate of 4", type_of<ParticleEmitterData>(), bytes_of("A206021804")},
        {"a particle behaviour of 5", type_of<ParticleEmitterData>(), bytes_of("AA06024005")},
        {"a rumble shape of 5", type_of<ControllerRumbleData>(), bytes_of("0A022005")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refused(c.bytes, c.type));
    }
}

// The end marker `count` is itself an accepted value in both enums. Refusal starts one above it:
// zoom ramp 4 reads and 5 does not, particle blend 7 reads and 8 does not.
TEST_F(FeedbackRecords, DeclaredBoundsAreAccepted)
{
    EXPECT_EQ(proto_read<std::shared_ptr<FullScreenEffectData>>(bytes_of("1808 5804"))->zoomRamp,
              FullScreenEffectData::zoomStyle::count);
    EXPECT_EQ(proto_read<std::shared_ptr<AnimatedSpriteEffectData>>(bytes_of("3007"))->particleColorize,
              AnimatedParticlesManager::BlendEnum::count);
}

}  // namespace

// The stored form of the gameplay tuning: the configuration with its combo,
// story-help and coop records, and the difficulty settings.
#include "schema/gameplay_config_data.h"

#include "support/record_test.h"
#include "support/proto_fields.h"
#include "support/thrown_message.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using test_support::message_of;

namespace {

class TuningRecords : public RecordTest {
protected:
    // Parses the bytes as one whole configuration message; an empty string is a valid message
    // without fields, so it yields a record as its constructor leaves it.
    static std::shared_ptr<GameplayConfigData> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<GameplayConfigData>>(bytes);
    }
};

TEST_F(TuningRecords, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    for (const Type* type : {type_of<GameplayConfigData>(), type_of<DifficultySettings>(), type_of<ComboBonus_s>(),
                             type_of<StoryHelp_s>(), type_of<CoopConfig_s>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(TuningRecords, AnEmptyMessageGivesTheInitialValues)
{
    const auto config = read("");
    const auto versus = config->versusDifficultySettings;
    // `versus` and the body hit are dereferenced while the table below is built, so a null must
    // stop the test here.
    ASSERT_NE(versus, nullptr);
    ASSERT_NE(config->alliesSettings, nullptr);
    ASSERT_NE(config->destroyableBodyHit, nullptr);
    // Fixed-point raw values, an enum, flags and lengths are all widened to 64-bit integers, so
    // one loop can compare them exactly and name the member that differs.
    const struct {
        const char* member;
        int64_t value;
        int64_t expected;
    } cases[] = {
        {"playersAirHitMultiplier", config->playersAirHitMultiplier.raw, 0x2aab},
        {"gravity", config->gravity.raw, 0x28f},
        {"characterExplosionLifeThreshold", config->characterExplosionLifeThreshold.raw, INT32_MIN},
        {"cameraTopCollisionOffset", config->cameraTopCollisionOffset.raw, -19660},
        {"cameraChainLength.y", config->cameraChainLength.y.raw, 0x3333},
        {"allyGrabMaintainButton", static_cast<int64_t>(config->allyGrabMaintainButton), 14},
        {"ellipseCollisionVisuallyCorrect", config->ellipseCollisionVisuallyCorrect, 1},
        {"noDamageBonus", config->noDamageBonus, 3000},
        {"coopConfigByPlayerCount length", config->coopConfigByPlayerCount.Length(), 4},
        {"coopConfigSurvivalByPlayerCount length", config->coopConfigSurvivalByPlayerCount.Length(), 4},
        {"destroyableBodyHit hitStun", config->destroyableBodyHit->hitStun, 30},
        {"versus continues", versus->continues, 5},
        {"versus tokenMovePercentage", versus->tokenMovePercentage, 50},
        {"versus scoreForExtraContinueArcade", versus->scoreForExtraContinueArcade, 30000},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.member;
    EXPECT_EQ(config->cRankCoef, 0.5f);
    EXPECT_EQ(config->cRankCoefSup, 0.2f);
    ASSERT_EQ(config->xpByNewRankArray.Length(), 5);
    EXPECT_EQ(std::vector<int32_t>(config->xpByNewRankArray.begin(), config->xpByNewRankArray.end()),
              (std::vector<int32_t>{100, 200, 300, 400, 1000}));
    for (const CoopConfig_s& coop : config->coopConfigByPlayerCount)
        EXPECT_TRUE(reflection::deep_equals(coop, CoopConfig_s{}));
    // Both arrays hold four equal records, yet they must be separate instances; otherwise a change
    // to one player-count table would also change the other.
    EXPECT_FALSE(config->coopConfigByPlayerCount.same_instance(config->coopConfigSurvivalByPlayerCount));
    EXPECT_EQ(config->respawnHit, nullptr);
    EXPECT_EQ(config->scriptKillHit, nullptr);
    EXPECT_TRUE(config->comboBonusArray.is_null());
    EXPECT_EQ(config->destroyableWallBounce.speedXMultiplier.raw, 0);
}

TEST_F(TuningRecords, NestedRecordsAreReadIntoTheConstructorsOwn)
{
    // Field 151 holding only 3 continues: every other versus member keeps its initial value.
    const auto config = read(proto_bytes({0xBA, 0x09, 0x02, 0x08, 0x03}));
    // BA 09 is 1210, or 151 << 3 | 2, and 08 03 inside it sets field 1 to 3. The expected record
    // is a new one with that single change, so the comparison fails if reading replaces or clears
    // any other versus member.
    auto expected = std::make_shared<DifficultySettings>();
    expected->continues = 3;
    EXPECT_TRUE(reflection::deep_equals(config->versusDifficultySettings, expected));
    EXPECT_TRUE(reflection::deep_equals(config->alliesSettings, std::make_shared<DifficultySettings>()));

    // The body hit of destroyables likewise keeps the initial values it is not given.
    const auto hit = read(proto_bytes({0x82, 0x09, 0x02, 0x20, 0x07}))->destroyableBodyHit;
    // Here 82 09 is 1154, or 144 << 3 | 2, and 20 07 sets field 4 of the hit to 7. The feedback
    // path is an initial value of this hit, so it survives only if reading fills the existing
    // record.
    EXPECT_EQ(hit->hitFreezeDuration, 7);
    EXPECT_EQ(hit->feedbackDataRef.Path(), "Feedbacks/FxHitLight");
}

TEST_F(TuningRecords, TheRankTableReadsFromSingleOrPackedFieldsAndKeepsWhatIsStored)
{
    // C2 07 is field 120 as one length-delimited block of nine bytes: 64 is 100, C8 01 is 200, AC
    // 02 is 300, 90 03 is 400 and E8 07 is 1000. The single form repeats header C0 07, the same
    // field as a plain varint, before each value.
    const std::string packed =
        proto_bytes({0xC2, 0x07, 0x09, 0x64, 0xC8, 0x01, 0xAC, 0x02, 0x90, 0x03, 0xE8, 0x07});
    const std::string single = proto_bytes(
        {0xC0, 0x07, 0x64, 0xC0, 0x07, 0xC8, 0x01, 0xC0, 0x07, 0xAC, 0x02, 0xC0, 0x07, 0x90, 0x03, 0xC0, 0x07, 0xE8, 0x07});
    // The five stored ranks replace the constructor's five. If they were appended instead, index 4
    // would still hold 1000, but the two-rank message further down would read as seven.
    EXPECT_TRUE(reflection::deep_equals(read(packed), read(single)));
    EXPECT_EQ(read(packed)->xpByNewRankArray[4], 1000);
    // Written one field per element, never packed.
    EXPECT_NE(proto_write(read(packed)).find(single), std::string::npos);

    // Two stored ranks read as two: the rules that index the table by rank bound their look-ups.
    EXPECT_EQ(read(proto_bytes({0xC0, 0x07, 0x01, 0xC0, 0x07, 0x02}))->xpByNewRankArray.Length(), 2);
    // Likewise two help levels.
    EXPECT_EQ(read(proto_bytes({0xDA, 0x07, 0x02, 0x08, 0x01, 0xDA, 0x07, 0x00}))->storyHelpArray.Length(), 2);
}

TEST_F(TuningRecords, AbsentRecordsAndTextsAreNotWritten)
{
    auto config = std::make_shared<GameplayConfigData>();
    // An empty array that is not null also writes nothing, because an array field appears once per
    // element.
    config->comboBonusArray = Array<ComboBonus_s>(0);
    // The list keeps repeats, so counting a number gives the elements written: the five initial
    // ranks are five separate fields 120.
    const std::vector<int32_t> fields = field_numbers(proto_write(config));
    for (int32_t absent : {69, 103, 123, 155})
        EXPECT_EQ(std::count(fields.begin(), fields.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 120), 5);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 146), 4);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 143), 1);

    ComboBonus_s bonus;
    bonus.damages = 100;
    bonus.achievementId = "combo_100";
    // Numbers appear in the list even when they are still zero, while the null label and audio
    // event leave gaps in the numbering.
    EXPECT_EQ(field_numbers(proto_write(bonus)), (std::vector<int32_t>{1, 4, 6, 7, 8}));
    bonus.achievementId = nullptr;
    // A null text is left out when writing, so it reads back as null and not as an empty text.
    const ComboBonus_s back = proto_read<ComboBonus_s>(proto_write(bonus));
    EXPECT_TRUE(back.label.is_null());
    EXPECT_TRUE(back.audioEvent.is_null());
    EXPECT_EQ(back.damages, 100);
}

TEST_F(TuningRecords, TheAllyGrabButtonIsAnInputAction)
{
    auto config = std::make_shared<GameplayConfigData>();
    config->allyGrabMaintainButton = ActionEnum::pickupThrow;
    EXPECT_EQ(read(proto_write(config))->allyGrabMaintainButton, ActionEnum::pickupThrow);
    // 80 0B is 1408, or field 176 as a varint, and 14 is 20, a value ActionEnum does not declare.
    // The whole read fails with a message naming the enum and the number; the button does not fall
    // back to its initial value.
    EXPECT_EQ(message_of([] { read(proto_bytes({0x80, 0x0B, 0x14})); }),
              "No ActionEnum enum is mapped to the wire-value 20");
}

}  // namespace

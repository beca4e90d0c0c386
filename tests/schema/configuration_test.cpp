/*
 * Checks how the settings record is written to and read from protobuf bytes, which values it
 * refuses, and what its calculations and lookups return. Several messages are spelled out byte by
 * byte, which pins the wire layout apart from the writer. The fixture registers the types and
 * calls Configuration::init before each test; the tests of the static lookups then change the
 * global program::config and ask Configuration for the answer. TearDown clears that global so that
 * changes do not reach the next test.
 */
#include "schema/configuration.h"

#include "core/exceptions.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

namespace {

class Settings : public testing::Test {
protected:
    // Runs before each test, so the registering functions have to bear repeated calls in one
    // process. After init, program::config must be usable, as later tests dereference it without
    // further set-up.
    void SetUp() override
    {
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        Configuration::init();
    }
    void TearDown() override { program::config = nullptr; }

    static std::shared_ptr<Configuration> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<Configuration>>(bytes, nullptr);
    }
};

// The field numbers of the top-level fields of a message, in order.
std::vector<int32_t> field_numbers(const std::string& bytes)
{
    std::vector<int32_t> fields;
    size_t i = 0;
    // Decodes one base-128 number and moves the shared index past it: 0x80 0x01 gives 0 + (1 << 7)
    // = 128. Because at() checks the range, a message cut short throws.
    const auto varint = [&] {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<uint8_t>(bytes.at(i++));
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (b < 0x80) return value;
        }
    };
    while (i < bytes.size()) {
        const uint64_t header = varint();
        fields.push_back(static_cast<int32_t>(header >> 3));
        // A varint is read and dropped. The rest is taken as length-delimited, so the message may
        // hold no fixed 32 or 64 bit fields. The else branch relies on the right side of += being
        // evaluated first, as C++17 guarantees: the length is read, then added to the index behind
        // it.
        if ((header & 7) == 0) varint();
        else i += varint();
    }
    return fields;
}

TEST_F(Settings, DefaultsWriteEveryMemberButAMissingLanguageInFieldOrder)
{
    const auto config = std::make_shared<Configuration>();
    config->currentLanguage = nullptr;
    // Field 1 comes four times, once per pad record. Field 16 is listed although useKex2Musics is
    // false by default, so default values are written and not left out.
    EXPECT_EQ(field_numbers(proto_write(config)),
              (std::vector<int32_t>{1, 1, 1, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                    24, 25, 27, 28, 29, 30, 31, 32, 34, 35, 36, 38, 39, 40, 41}));
    config->currentLanguage = "fr";
    const auto back = read(proto_write(config));
    EXPECT_TRUE(reflection::deep_equals(back, config));
}

TEST_F(Settings, AMessageOfOnlyTag16KeepsEveryOtherDefault)
{
    // 0x80 0x01 is the key 128, field 16 as a varint, and the last byte sets it to true.
    const auto back = read(proto_bytes({0x80, 0x01, 0x01}));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->useKex2Musics);
    back->useKex2Musics = false;
    EXPECT_TRUE(reflection::deep_equals(back, std::make_shared<Configuration>()));
    ASSERT_EQ(back->gamePadConfigArray.Length(), 4);
    EXPECT_EQ(back->keyboardConfig->starMove, KeyboardKeyEnum::Tab);
}

TEST_F(Settings, ARunOfPadRecordsReplacesTheFourDefaults)
{
    // The first record, 0x0A 0x02, holds 0x30 0x05, which is field 6 set to 5. The second, 0x0A
    // 0x00, is empty and keeps the default rumble of 100.
    const auto back = read(proto_bytes({0x0A, 0x02, 0x30, 0x05, 0x0A, 0x00}));
    ASSERT_EQ(back->gamePadConfigArray.Length(), 2);
    EXPECT_EQ(back->gamePadConfigArray[0]->rumbleAmount, 5);
    EXPECT_EQ(back->gamePadConfigArray[1]->rumbleAmount, 100);
}

TEST_F(Settings, UndeclaredBindingsAreRefusedBothWays)
{
    const auto keyboard = std::make_shared<Configuration::KeyboardConfig>();
    keyboard->attack = KeyboardKeyEnum::OemBackslash;
    const auto back = proto_read<std::shared_ptr<Configuration::KeyboardConfig>>(proto_write(keyboard), nullptr);
    EXPECT_EQ(back->attack, KeyboardKeyEnum::OemBackslash);
    keyboard->attack = static_cast<KeyboardKeyEnum>(1);
    EXPECT_ANY_THROW(proto_write(keyboard));
    // Key 0x58 is field 11 as a varint, so the reader meets the same undeclared 1 that the writer
    // refused.
    EXPECT_ANY_THROW((proto_read<std::shared_ptr<Configuration::KeyboardConfig>>(proto_bytes({0x58, 0x01}), nullptr)));
    // graphicsQuality 7
    EXPECT_ANY_THROW(read(proto_bytes({0x20, 0x07})));
}

TEST_F(Settings, TeamIdsReadTheSameWhetherPackedOrNot)
{
    // 0x80 0x01 is field 16 as a varint, repeated before 2, 0 and 3. The packed form has 0x82
    // 0x01, the same field as length-delimited, then the length 3 and the three numbers. The 0
    // must stay as an element.
    const auto separate = proto_read<std::shared_ptr<Configuration::TrainingConfig>>(
        proto_bytes({0x80, 0x01, 0x02, 0x80, 0x01, 0x00, 0x80, 0x01, 0x03}), nullptr);
    const auto packed = proto_read<std::shared_ptr<Configuration::TrainingConfig>>(
        proto_bytes({0x82, 0x01, 0x03, 0x02, 0x00, 0x03}), nullptr);
    ASSERT_EQ(separate->spawnerTeamIdArray.Length(), 3);
    EXPECT_TRUE(separate->is_equal_to(packed));
    EXPECT_EQ(packed->spawnerTeamIdArray[2], 3);
    // Flip flags too.
    const auto flips = proto_read<std::shared_ptr<Configuration::TrainingConfig>>(proto_bytes({0x7A, 0x02, 0x01, 0x00}), nullptr);
    ASSERT_EQ(flips->spawnerFlipXArray.Length(), 2);
    EXPECT_TRUE(flips->spawnerFlipXArray[0]);
}

TEST_F(Settings, ChangeStampsOfTheBindingsWrapAround)
{
    Configuration::GamePadConfig pad;
    // The exact value is pinned, so changing a default that takes part or the formula fails here.
    EXPECT_EQ(pad.GetHashCode(), 1747202418);
    pad.starMove = GamePadButtonEnum::RT_R2_ZR;
    EXPECT_EQ(pad.GetHashCode(), -2010893966);
    Configuration::KeyboardConfig keyboard;
    EXPECT_EQ(keyboard.GetHashCode(), 244028942);
    keyboard.gameplayUp = KeyboardKeyEnum::W;  // directions take no part
    EXPECT_EQ(keyboard.GetHashCode(), 244028942);
    keyboard.ctrlOptionLegacyMode = true;
    EXPECT_EQ(keyboard.GetHashCode(), 244028943);
}

TEST_F(Settings, EnemyLifeMultiplierRoundsToTheNearestStep)
{
    // In the raw results 65536 is one. 249 gives 249 * 65536 / 100 = 163184.64, rounded to 163185,
    // while 250 and 300 both give one and not 2.5 or 3.
    const struct {
        int32_t percent;
        int32_t raw;
    } cases[] = {{250, 65536}, {300, 65536}, {50, 32768}, {249, 163185}, {100, 65536}, {0, 0}, {-50, -32768},
                 {-2000000000, -3355443} /* the product wraps */};
    for (const auto& c : cases) {
        Configuration::TrainingConfig training;
        training.enemyLifeMultiplier = c.percent;
        EXPECT_EQ(training.EnemyLifeMultiplier().raw, c.raw) << c.percent;
    }
}

TEST_F(Settings, TrainingSetUpsCompareMemberByMember)
{
    const auto a = std::make_shared<Configuration::TrainingConfig>();
    const auto b = std::make_shared<Configuration::TrainingConfig>();
    EXPECT_TRUE(a->is_equal_to(b));
    // A single raw unit in one coordinate is enough, so the arrays are compared by content.
    b->spawnerLocationArray[9].y = Fix(1);
    EXPECT_FALSE(a->is_equal_to(b));
    EXPECT_FALSE(a->is_equal_to(nullptr));
}

TEST_F(Settings, ControlOptionsOfControllersAboveThreeAreTheKeyboards)
{
    // The keyboard and pad 3 get different options, so the answers show which record was read:
    // index 3 is the last pad, and 4 and 5 give the keyboard's.
    program::config->keyboardConfig->ctrlOptionLegacyMode = true;
    program::config->gamePadConfigArray[3]->ctrlOptionStarMoveButtonActive = true;
    EXPECT_FALSE(Configuration::get_control_option_legacy_mode(0));
    EXPECT_TRUE(Configuration::get_control_option_legacy_mode(4));
    EXPECT_TRUE(Configuration::get_control_option_legacy_mode(5));
    EXPECT_TRUE(Configuration::get_control_option_star_move_button_active(3));
    EXPECT_FALSE(Configuration::get_control_option_star_move_button_active(4));
    EXPECT_TRUE(Configuration::get_control_option_back_attack_with_back_x(2));
    EXPECT_THROW(Configuration::get_control_option_back_attack_with_jump_x(-1), IndexOutOfRangeException);
}

TEST_F(Settings, JapaneseStyleButtonsFollowTheFacesAndTheLanguage)
{
    // With the Playstation 4 faces the language decides. The Switch faces give true even with fr,
    // and the Xbox One faces false even with ja.
    const struct {
        GamePadDisplayTypeEnum faces;
        const char* language;
        bool japaneseStyle;
    } cases[] = {{GamePadDisplayTypeEnum::Playstation4, "ja", true}, {GamePadDisplayTypeEnum::Playstation4, "fr", false},
                 {GamePadDisplayTypeEnum::Switch, "fr", true}, {GamePadDisplayTypeEnum::XboxOne, "ja", false}};
    for (const auto& c : cases) {
        program::config->gamePadDisplayType = c.faces;
        program::config->currentLanguage = c.language;
        EXPECT_EQ(Configuration::JapaneseStyleMenuButtons(), c.japaneseStyle) << c.language;
    }
}

TEST_F(Settings, TheDefaultLanguageComesFromTheLocale)
{
    ScopedEnvironment environment;
    // Must be set before the Configuration is built, as the constructor picks the language. pt_BR
    // gives br, from the region and not from pt.
    environment.set("LC_ALL", "pt_BR.UTF-8");
    EXPECT_EQ(Configuration().currentLanguage, "br");
}

}  // namespace

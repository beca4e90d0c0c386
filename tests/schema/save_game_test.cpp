/*
 * Pins the bytes of a save game and of the survival runs inside it. Some tests compare written
 * bytes and read them back, others feed handmade messages to the reader. Together they fix which
 * absent, empty and initial values are stored, when stored lists replace those already held, and
 * that numbers too large for their member are refused. The fixture registers record and proto
 * types before each test, since reading and writing go through them.
 */
#include "schema/save_game.h"

#include "core/exceptions.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

namespace {

class SaveGameForm : public testing::Test {
protected:
    void SetUp() override
    {
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
    }
};

// Field 9 with 22 bytes: two members of -1, each one tag byte and a ten-byte varint, so 2 * (1 +
// 10) = 22.
const std::string emptySlot = proto_bytes({0x4A, 0x16, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                           0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});

TEST_F(SaveGameForm, ANewSaveGameWritesItsScalarsAndThreeEmptySlots)
{
    // Zero scalars are written rather than skipped, and fields come in ascending order: 6 and 7,
    // three times 9, then 10, 14 and 15. The empty result list leaves no bytes.
    EXPECT_EQ(proto_write(std::make_shared<SaveGame>()),
              proto_bytes({0x30, 0x00, 0x38, 0x00}) + emptySlot + emptySlot + emptySlot +
                  proto_bytes({0x50, 0x00, 0x70, 0x00, 0x78, 0x00}));
}

TEST_F(SaveGameForm, ControllerChoicesAreStoredAsEmptyEntries)
{
    const auto save = std::make_shared<SaveGame>();
    save->playableInfoByPlayableId = Array<SaveGame::PlayableCharacterInfo_s>(2);
    save->playableInfoByPlayableId[1].altMoveConfigByController = Array<SaveGame::AltMoveConfig_s>(5);
    // These two flags are set only to show that they are not stored.
    save->playableInfoByPlayableId[1].altMoveConfigByController[0].altMoveByMoveId = Array<bool>{false, true};
    const std::string bytes = proto_write(save);
    // 0x82 0x01 is the tag of field 16. The first character takes 4 bytes; the second takes 4 plus
    // five empty entries of 2 bytes each, which is 14, or 0x0E.
    EXPECT_TRUE(bytes.ends_with(proto_bytes({0x82, 0x01, 0x04, 0x08, 0x00, 0x10, 0x00, 0x82, 0x01, 0x0E, 0x08, 0x00, 0x10,
                                             0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00})));
    const auto back = proto_read<std::shared_ptr<SaveGame>>(bytes, nullptr);
    ASSERT_EQ(back->playableInfoByPlayableId.Length(), 2);
    EXPECT_TRUE(back->playableInfoByPlayableId[0].altMoveConfigByController.is_null());
    ASSERT_EQ(back->playableInfoByPlayableId[1].altMoveConfigByController.Length(), 5);
    // The number of controllers survives, but the choices of controller 0 come back null.
    EXPECT_TRUE(back->playableInfoByPlayableId[1].altMoveConfigByController[0].altMoveByMoveId.is_null());
}

TEST_F(SaveGameForm, ALaterRunOfResultsReplacesTheEarlierOne)
{
    // Field 8 {1: "a"}, field 6 = 2, field 8 {1: "b"}.
    const auto back = proto_read<std::shared_ptr<SaveGame>>(
        proto_bytes({0x42, 0x03, 0x0A, 0x01, 'a', 0x30, 0x02, 0x42, 0x03, 0x0A, 0x01, 'b'}), nullptr);
    // Field 6 between the two entries ends the first run. The second run starts a new list, so "b"
    // stands alone instead of following "a".
    ASSERT_EQ(back->stageResultList.Count(), 1);
    EXPECT_EQ(back->stageResultList[0]->leaderboardId, "b");
    EXPECT_EQ(back->stageResultList[0]->characterOrMultiplayerResultList.Count(), 0);
    EXPECT_EQ(back->nextUnlockablePackId, 2);
}

}  // namespace

namespace {

std::shared_ptr<SurvivalResult> run(uint16_t level, int16_t week, Array<SurvivalResultPlayer_s> players)
{
    auto result = std::make_shared<SurvivalResult>();
    result->levelIdAttained = level;
    result->challengeWeekId = week;
    result->playerArray = std::move(players);
    return result;
}

TEST_F(SaveGameForm, ASurvivalRunWritesItsWeekAsAnInt32Varint)
{
    // seed 0, level 3, time 0, week, start 0.
    const std::string head = proto_bytes({0x08, 0x00, 0x10, 0x03, 0x18, 0x00});
    // The 16-bit -1 is sign-extended to 64 bits and takes ten bytes, while week 5 takes one. With
    // no players, field 5 does not appear between the head and field 6.
    EXPECT_EQ(proto_write(run(3, -1, {})),
              head + proto_bytes({0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x38, 0x00}));
    EXPECT_EQ(proto_write(run(3, 5, {})), head + proto_bytes({0x30, 0x05, 0x38, 0x00}));
}

TEST_F(SaveGameForm, APlayersByteArraysAreSingleFieldsAndAnAbsentOneIsNotWritten)
{
    SurvivalResultPlayer_s withoutBonus;
    withoutBonus.playableCharacterId = 3;
    withoutBonus.bonusIdArray = Array<uint8_t>(0);
    withoutBonus.score = 7;
    withoutBonus.playablePalette = 2;
    SurvivalResultPlayer_s withMoves = withoutBonus;
    withMoves.bonusIdArray = Array<uint8_t>{4, 9};
    withMoves.alternateMoveIdArray = Array<uint8_t>{1, 5};

    const std::string bytes = proto_write(run(1, 5, {withoutBonus, withMoves}));
    // The 8 bytes are four members of 2 bytes each. The empty bonus array is stored as 0x12 0x00,
    // while the null move array has no field 3 at all.
    EXPECT_NE(bytes.find(proto_bytes({0x2A, 0x08, 0x08, 0x03, 0x12, 0x00, 0x20, 0x07, 0x28, 0x02})), std::string::npos)
        << to_hex(bytes);
    // Each array is one field with a length and its raw bytes, not one field per item: 2 + 4 + 4 +
    // 2 + 2 gives 14, or 0x0E.
    EXPECT_NE(bytes.find(proto_bytes({0x2A, 0x0E, 0x08, 0x03, 0x12, 0x02, 0x04, 0x09, 0x1A, 0x02, 0x01, 0x05, 0x20,
                                      0x07, 0x28, 0x02})),
              std::string::npos)
        << to_hex(bytes);

    const auto back = proto_read<std::shared_ptr<SurvivalResult>>(bytes, nullptr);
    ASSERT_EQ(back->playerArray.Length(), 2);
    // Empty and null must stay apart after reading: length 0 for the first array, null for the
    // second.
    EXPECT_EQ(back->playerArray[0].bonusIdArray.Length(), 0);
    EXPECT_TRUE(back->playerArray[0].alternateMoveIdArray.is_null());
    EXPECT_EQ(back->playerArray[1].alternateMoveIdArray[1], 5);
    EXPECT_EQ(back->challengeWeekId, 5);
}

TEST_F(SaveGameForm, AFileWithoutRunsKeepsTheRunsAlreadyHeldAndAFileWithRunsReplacesThem)
{
    auto save = std::make_shared<SaveGame>();
    save->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{run(12, -1, {})};
    // Reading into an existing save changes only what the bytes name. Field 6 alone leaves the run
    // of level 12 in place.
    proto_read(proto_bytes({0x30, 0x04}), save);
    ASSERT_EQ(save->survivalResultArray.Length(), 1);
    EXPECT_EQ(save->survivalResultArray[0]->levelIdAttained, 12);

    // field 13 {level 20}: a new run made by its constructor (week -1).
    proto_read(proto_bytes({0x6A, 0x02, 0x10, 0x14}), save);
    ASSERT_EQ(save->survivalResultArray.Length(), 1);
    // The stored run replaces the held one instead of being added to it or merged into it.
    EXPECT_EQ(save->survivalResultArray[0]->levelIdAttained, 20);
    EXPECT_EQ(save->survivalResultArray[0]->challengeWeekId, -1);
}

TEST_F(SaveGameForm, OutOfRangeRunValuesAreOverflowErrors)
{
    // The messages are well formed and only the values are too large. Cut down to their member's
    // width, 65536 and 256 would become 0 and 40000 would become -25536, so the reader has to
    // throw instead.
    const std::vector<std::string> damaged = {
        proto_bytes({0x6A, 0x04, 0x10, 0x80, 0x80, 0x04}),             // levelIdAttained 65536
        proto_bytes({0x6A, 0x04, 0x30, 0xC0, 0xB8, 0x02}),             // challengeWeekId 40000
        proto_bytes({0x6A, 0x05, 0x2A, 0x03, 0x08, 0x80, 0x02}),       // playableCharacterId 256
        proto_bytes({0x6A, 0x07, 0x22, 0x05, 0x0A, 0x03, 0x08, 0x80, 0x02}),  // a killed enemy's category 256
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(to_hex(bytes));
        EXPECT_THROW(proto_read<std::shared_ptr<SaveGame>>(bytes, nullptr), OverflowException);
    }
}

}  // namespace

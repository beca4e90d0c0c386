#include "schema/save_game.h"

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

const std::string emptySlot = proto_bytes({0x4A, 0x16, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                           0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});

TEST_F(SaveGameForm, ANewSaveGameWritesItsScalarsAndThreeEmptySlots)
{
    EXPECT_EQ(proto_write(std::make_shared<SaveGame>()),
              proto_bytes({0x30, 0x00, 0x38, 0x00}) + emptySlot + emptySlot + emptySlot +
                  proto_bytes({0x50, 0x00, 0x70, 0x00, 0x78, 0x00}));
}

TEST_F(SaveGameForm, ControllerChoicesAreStoredAsEmptyEntries)
{
    const auto save = std::make_shared<SaveGame>();
    save->playableInfoByPlayableId = Array<SaveGame::PlayableCharacterInfo_s>(2);
    save->playableInfoByPlayableId[1].altMoveConfigByController = Array<SaveGame::AltMoveConfig_s>(5);
    save->playableInfoByPlayableId[1].altMoveConfigByController[0].altMoveByMoveId = Array<bool>{false, true};
    const std::string bytes = proto_write(save);
    EXPECT_TRUE(bytes.ends_with(proto_bytes({0x82, 0x01, 0x04, 0x08, 0x00, 0x10, 0x00, 0x82, 0x01, 0x0E, 0x08, 0x00, 0x10,
                                             0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00, 0x1A, 0x00})));
    const auto back = proto_read<std::shared_ptr<SaveGame>>(bytes, nullptr);
    ASSERT_EQ(back->playableInfoByPlayableId.Length(), 2);
    EXPECT_TRUE(back->playableInfoByPlayableId[0].altMoveConfigByController.is_null());
    ASSERT_EQ(back->playableInfoByPlayableId[1].altMoveConfigByController.Length(), 5);
    EXPECT_TRUE(back->playableInfoByPlayableId[1].altMoveConfigByController[0].altMoveByMoveId.is_null());
}

TEST_F(SaveGameForm, ALaterRunOfResultsReplacesTheEarlierOne)
{
    // Field 8 {1: "a"}, field 6 = 2, field 8 {1: "b"}.
    const auto back = proto_read<std::shared_ptr<SaveGame>>(
        proto_bytes({0x42, 0x03, 0x0A, 0x01, 'a', 0x30, 0x02, 0x42, 0x03, 0x0A, 0x01, 'b'}), nullptr);
    ASSERT_EQ(back->stageResultList.Count(), 1);
    EXPECT_EQ(back->stageResultList[0]->leaderboardId, "b");
    EXPECT_EQ(back->stageResultList[0]->characterOrMultiplayerResultList.Count(), 0);
    EXPECT_EQ(back->nextUnlockablePackId, 2);
}

}  // namespace

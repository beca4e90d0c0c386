/*
 * Checks the protobuf form of a GameDump in both directions. Dumps are written with proto_write
 * and compared with hand-encoded bytes or searched for the encoding of one field, then read back
 * with proto_read and compared with the source. SetUp installs the asset record model before each
 * case. Null records leave no bytes and come back null, while a present but empty record still
 * writes its message.
 */
#include "_VuvoViduVer/MetaGame/shell/game_dump.h"

#include "persistence/reflection.h"
#include "support/asset_test_records.h"
#include "support/populated_game_state.h"
#include "support/proto_bytes.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

class GameDumpForm : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

}  // namespace

// A tag is the field number times 8 plus the wire type, as a varint. Field 12 is a message, so 62
// 02 opens two bytes holding the machine id 08 00; field 29 gives 29 * 8 = 232, written E8 01,
// then its zero.
TEST_F(GameDumpForm, ANewDumpWritesItsNumbersEnumerationsAndMachineIdOnly)
{
    // No states, survival campaign or decor (10, 35 to 38), no system
    // information (19), empty lists: fields 1, 11, 12, 13, 29, 32 and 34, zeros included.
    EXPECT_EQ(proto_write(std::make_shared<GameDump>()),
              proto_bytes({0x08, 0x00, 0x58, 0x00, 0x62, 0x02, 0x08, 0x00, 0x68, 0x00, 0xE8, 0x01, 0x00, 0x80, 0x02, 0x00,
                           0x90, 0x02, 0x00}));
}

TEST_F(GameDumpForm, RecordsInsideADumpWriteTheirOwnMessagesEvenWhenEmpty)
{
    auto dump = std::make_shared<GameDump>();
    dump->gameState = std::make_shared<GameState>();
    dump->decorInstance = std::make_shared<DecorInstance>();
    dump->localMachineId.machineId = 300;
    dump->onlineGlobalMode = online::GlobalModeEnum::host;
    dump->pauseMenuScreenNameList.Add("PauseMenuScreen");
    dump->fileInWorkingDirectoryArray = Array<String>{String("kex4"), String(), String("Config.txt")};
    const std::string bytes = proto_write(dump);
    const std::string newState = proto_write(std::make_shared<GameState>());
    ASSERT_TRUE(newState.size() >= 128 && newState.size() < 16384);  // a two-byte length
    const int length = static_cast<int>(newState.size());
    // The low seven bits go first with the continuation bit set, then the rest: a length of 300
    // would be AC 02. The assertion above keeps this two-byte form valid.
    EXPECT_NE(bytes.find(proto_bytes({0x52, 0x80 | (length & 0x7F), length >> 7}) + newState), std::string::npos);  // 10
    EXPECT_NE(bytes.find(proto_bytes({0xB2, 0x02, 0x05, 0x2D, 0x00, 0x00, 0x00, 0x00})), std::string::npos);  // 38: a new decor
    EXPECT_NE(bytes.find(proto_bytes({0x62, 0x03, 0x08, 0xAC, 0x02})), std::string::npos);  // 12: machine 300
    EXPECT_NE(bytes.find(proto_bytes({0x68, 0x01})), std::string::npos);              // 13: host

    const auto back = proto_read<std::shared_ptr<GameDump>>(bytes);
    EXPECT_EQ(back->localMachineId.machineId, 300u);
    ASSERT_EQ(back->pauseMenuScreenNameList.Count(), 1);
    EXPECT_EQ(back->pauseMenuScreenNameList[0], "PauseMenuScreen");
    ASSERT_NE(back->gameState, nullptr);
    EXPECT_TRUE(reflection::deep_equals(box(back->gameState), box(dump->gameState), false));
    EXPECT_EQ(back->controlGameState, nullptr);
}

TEST_F(GameDumpForm, AnUndeclaredLobbyStateCannotBeWritten)
{
    auto dump = std::make_shared<GameDump>();
    // The cast gives the enumeration a value it does not declare; writing must throw instead of
    // storing the bare number.
    dump->globalLobbyState = static_cast<GlobalLobbyStateEnum>(9);
    EXPECT_NE(test_support::message_of([&] { proto_write(dump); }), "<no error>");
}

TEST_F(GameDumpForm, ADumpCarriesAWholeRunningGameAndReadsItBack)
{
    auto dump = std::make_shared<GameDump>();
    dump->gameState = populated_game_state();
    // A deep clone gives the second field an equal but separate state, so the two fields are
    // written from different objects and both are compared with the same original.
    dump->controlGameState = reflection::deep_clone(dump->gameState);
    const std::string state = proto_write(dump->gameState);
    const std::string bytes = proto_write(dump);
    EXPECT_NE(bytes.find(state), std::string::npos);

    const auto back = proto_read<std::shared_ptr<GameDump>>(bytes);
    EXPECT_TRUE(reflection::deep_equals(box(back->gameState), box(dump->gameState), false));
    EXPECT_TRUE(reflection::deep_equals(box(back->controlGameState), box(dump->gameState), false));
    EXPECT_EQ(back->previousControlGameState, nullptr);
}

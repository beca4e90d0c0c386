#pragma once
// Puts the platform layer's process-wide store state back as a process
// starts (no client, logged off, no lobby, no requests) around a test. The
// input layer's pad answer is left as installed.

#include "platform/store_leaderboards.h"
#include "platform/store_lobbies.h"
#include "platform/store_profiles.h"
#include "platform/store_services.h"

#include <gtest/gtest.h>

inline void reset_store_state()
{
    platform::install_store_client(nullptr);
    platform::globalLobbyState = GlobalLobbyStateEnum::offline;
    platform::hostLobbyMetadata.clear();
    platform::lobbyDataByLobbyId.clear();
    platform::leaderboardRequestDict.clear();
    platform::userProfileRequestByMachine.clear();
    platform::p2pDataReceivedHandler = nullptr;
}

class StoreStateTest : public testing::Test {
protected:
    void SetUp() override { reset_store_state(); }
    void TearDown() override { reset_store_state(); }
};

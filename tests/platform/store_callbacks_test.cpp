// What the program's store callbacks log and do to the lobby state.

#include "platform/store_callbacks.h"
#include "platform/store_lobbies.h"
#include "support/log_capture.h"
#include "support/store_state_reset.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class StoreCallbacksTest : public StoreStateTest {};

TEST_F(StoreCallbacksTest, FailuresAndInvitationsLogAndResetTheLobbyState)
{
    StoreCallbacks callbacks;
    // Each row fires one callback from a given state. The two failures and the accepted invitation
    // end offline, even from host; sending an invitation, a member change and a failed connection
    // leave the state as it was. The ids differ within a row so that swapped arguments would show
    // in the line.
    const struct {
        std::function<void()> event;
        GlobalLobbyStateEnum before;
        GlobalLobbyStateEnum after;
        std::string line;
    } rows[] = {
        {[&] { callbacks.on_lobby_created(false, 0); }, GlobalLobbyStateEnum::connectingAsHost, GlobalLobbyStateEnum::offline,
         "[online] lobby created callback (failed)"},
        {[&] { callbacks.on_lobby_joined(false, 4); }, GlobalLobbyStateEnum::connectingAsClient, GlobalLobbyStateEnum::offline,
         "[online] Lobby joined callback (failed): 4"},
        {[&] { callbacks.on_join_requested(7); }, GlobalLobbyStateEnum::host, GlobalLobbyStateEnum::offline,
         "[online] accepted invite to lobby 7"},
        {[&] { callbacks.on_user_invited(7, 9); }, GlobalLobbyStateEnum::host, GlobalLobbyStateEnum::host,
         "[online] sending invite to user 9 for lobby 7"},
        {[&] { callbacks.on_lobby_member_changed(LobbyMemberChange::disconnected, 3, 5); }, GlobalLobbyStateEnum::client,
         GlobalLobbyStateEnum::client, "[online] lobby: user 3 initiated disconnected, user 5 was affected."},
        {[&] { callbacks.on_connection_failed(5, 1); }, GlobalLobbyStateEnum::client, GlobalLobbyStateEnum::client,
         "[online] Connection failed with: 5"},
    };
    for (const auto& row : rows) {
        // Set anew for each row, so that no row depends on the state the one before it left.
        globalLobbyState = row.before;
        // Starts just before the event, so comparing the whole list also proves that the callback
        // logs nothing beyond its one line.
        const LogLinesSince since;
        row.event();
        EXPECT_EQ(globalLobbyState, row.after) << row.line;
        EXPECT_EQ(since.lines(), std::vector<std::string>{row.line});
    }
}

}  // namespace

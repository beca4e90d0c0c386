/*
 * Checks how the row of four player slots fills, shrinks and resets as local controllers, a host's
 * online places and remote machines come and go. Slots, global mode and pending reset outlive a
 * single test, so the fixture brings them back to a known state around it. A test calls the slot
 * functions directly and then compares the whole row of types or controller ids, which shows moved
 * and freed slots as well as the one it changed. Host tests start from open_host_lobby.
 */
#include "platform/online/player_slots.h"

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "platform/online/global_state.h"
#include "platform/store_lobbies.h"
#include "support/signed_in_store_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace online;
using T = PlayerSlotTypeEnum;

namespace {

class PlayerSlots : public testing::Test {
protected:
    void SetUp() override
    {
        program::install_serializer_delegates();  // a host broadcasts its table as a message
        // No pad is connected, whatever an earlier test of this process left
        // installed: the keyboard starts a play-together session.
        _padIsConnected = std::exchange(platform::padIsConnected, nullptr);
        set_GlobalMode(GlobalModeEnum::offline);
        initialize();
        remove_all_machine_contexts();
        // Taking the pending reset discards it, so one left by an earlier test can't turn up in
        // this test's checks.
        should_reset();
    }
    void TearDown() override
    {
        sign_out();
        // The slots go back empty: a later test's tick would otherwise copy
        // the players left here into the session's state.
        set_GlobalMode(GlobalModeEnum::offline);
        initialize();
        platform::padIsConnected = std::move(_padIsConnected);
    }

    static std::vector<T> types()
    {
        std::vector<T> result;
        for (int32_t i = 0; i < maxPlayerCount; ++i) result.push_back(get_player_slot(i)->SlotType());
        return result;
    }
    static std::vector<int32_t> controllers()
    {
        std::vector<int32_t> result;
        for (int32_t i = 0; i < maxPlayerCount; ++i) result.push_back(get_player_slot(i)->ControllerId());
        return result;
    }
    static std::shared_ptr<MachineControllerPair> remote(uint64_t machine, int32_t controller)
    {
        return std::make_shared<MachineControllerPair>(MachineId_s{machine}, controller);
    }
    std::function<bool(int32_t)> _padIsConnected;

    // A host (machine 1) with one local player (controller 0) and two online places.
    static void open_host_lobby()
    {
        // The order matters: the local player is seated before the places open and so holds slot
        // 0, leaving slots 1 and 2 to clients. Machine 1 is the host's own id in the peer list.
        sign_in_as(1);
        assign_controller_to_new_local_player(0);
        set_GlobalMode(GlobalModeEnum::host);
        host_set_online_player_count(2);
    }
};

}  // namespace

TEST_F(PlayerSlots, OfflineControllersFillSlotsInOrderAndLeavingCompactsThem)
{
    assign_controller_to_new_local_player(2);
    assign_controller_to_new_local_player(0);
    // Slots follow the order of arrival, not the controller's number.
    EXPECT_EQ(controllers(), (std::vector<int32_t>{2, 0, -1, -1}));
    // The argument is a controller id, not a slot: controller 0 sits in slot 1.
    EXPECT_EQ(get_local_player_id(0), 1);
    EXPECT_EQ(get_local_player_count(), 2);
    EXPECT_TRUE(is_multiplayer());

    // Controller 2 frees slot 0 and controller 0 moves down from slot 1, so no gap stays in front
    // of a held slot.
    unassign_local_controller(2);
    EXPECT_EQ(controllers(), (std::vector<int32_t>{0, -1, -1, -1}));
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::undetermined, T::undetermined, T::undetermined}));
    EXPECT_FALSE(is_multiplayer());
}

TEST_F(PlayerSlots, UnheldControllersAndMissingMachinesAnswerTheirDefaults)
{
    // The two lookups differ for a controller nobody holds: this one falls back to player 0, the
    // next answers -1, so one can't replace the other.
    EXPECT_EQ(get_local_player_id_from_controller_id(3), 0);
    EXPECT_EQ(get_local_player_id(3), -1);
    EXPECT_EQ(get_local_player_first_assigned_controller_id(), -1);
    EXPECT_EQ(get_main_local_player_controller_id(), -1);  // offline the first view is local, without a controller
    EXPECT_TRUE(is_local(*get_player_slot(2)));
    EXPECT_EQ(get_player_slot(4), nullptr);
    EXPECT_EQ(get_player_slot(-1), nullptr);

    assign_controller_to_new_local_player(1);
    const auto before = types();
    remove_client(MachineId_s{});
    EXPECT_EQ(types(), before);
    EXPECT_EQ(controllers(), (std::vector<int32_t>{1, -1, -1, -1}));
}

TEST_F(PlayerSlots, AHostOpensPlacesAndAClientLeavingAnOpenLobbyKeepsThePlace)
{
    open_host_lobby();
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::distantToMaster, T::undetermined}));
    // A number of free places, not a slot index: slots 1 and 2 are open, so 2. Further down slot 2
    // alone is open and the answer is 1.
    EXPECT_EQ(get_free_online_player_slot(), 2);
    // With true the open places count too, 1 + 2 = 3; with false they don't while nobody has taken
    // them.
    EXPECT_EQ(get_player_count(true), 3);
    EXPECT_EQ(get_player_count(false), 1);

    ASSERT_TRUE(assign_online_player(remote(5, 0)));
    ASSERT_TRUE(assign_online_player(remote(6, 1)));
    EXPECT_FALSE(assign_online_player(remote(7, 0)));
    EXPECT_EQ(get_remote_player_count(), 2);
    EXPECT_EQ(get_player_slot(1)->DisplayName(), "user 5");
    EXPECT_EQ(get_peer_machines(), (std::vector<MachineId_s>{MachineId_s{1}, MachineId_s{5}, MachineId_s{6}}));
    EXPECT_EQ(get_main_local_player_controller_id(), 0);

    // Machine 5 held slot 1, so machine 6 moves down from slot 2. As the lobby is open, slot 2
    // stays an online place with controller -1 that another machine can take, and no reset is
    // asked for.
    remove_client(MachineId_s{5});
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::distantToMaster, T::undetermined}));
    EXPECT_EQ(get_player_slot(1)->MachineId(), MachineId_s{6});
    EXPECT_EQ(get_player_slot(2)->ControllerId(), -1);
    EXPECT_EQ(get_free_online_player_slot(), 1);
    EXPECT_EQ(should_reset(), nullptr);
}

TEST_F(PlayerSlots, AClientLeavingAClosedLobbyResetsTheSession)
{
    open_host_lobby();
    assign_online_player(remote(5, 0));
    // Closing gives up the place nobody claimed: slot 2 turns undetermined, while machine 5 keeps
    // slot 1.
    close_host_lobby();
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::undetermined, T::undetermined}));

    remove_client(MachineId_s{5});
    // Kept in a variable because taking the reset clears it.
    const auto reset = should_reset();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->Reason(), ResetGameInfo::ReasonEnum::playerLeftAClosedLobby);
    EXPECT_EQ(reset->clientThatLeft, MachineId_s{5});
    EXPECT_EQ(should_reset(), nullptr);
    EXPECT_TRUE(IsOffline());
    EXPECT_EQ(controllers(), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(PlayerSlots, OnlinePlaceCountsStopWhereNoSlotCanChange)
{
    assign_controller_to_new_local_player(4);
    // One local player leaves three of the four slots, so 9 stops at 3. A lower count closes
    // places from the end, and -3 acts as 0 without touching the local player.
    host_set_online_player_count(9);
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::distantToMaster, T::distantToMaster}));
    host_set_online_player_count(1);
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::undetermined, T::undetermined}));
    host_set_online_player_count(-3);
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::undetermined, T::undetermined, T::undetermined}));
}

TEST_F(PlayerSlots, AReceivedTableMustBeWhole)
{
    auto whole = std::make_shared<InternalAllPlayerSlots>();
    for (auto& s : whole->slotArray) s = std::make_shared<InternalPlayerSlot>();
    whole->slotArray[0]->type = T::distantToMaster;
    whole->slotArray[0]->machineAndController = remote(9, 4);

    auto shortTable = std::make_shared<InternalAllPlayerSlots>();
    shortTable->slotArray = Array<std::shared_ptr<InternalPlayerSlot>>{whole->slotArray[0], whole->slotArray[1]};
    auto missing = std::make_shared<InternalAllPlayerSlots>(*whole);
    // The copy gets a new array instead of a null written into the one it has, so the whole table
    // stays complete for the last check.
    missing->slotArray = Array<std::shared_ptr<InternalPlayerSlot>>{whole->slotArray[0], nullptr, whole->slotArray[2],
                                                                    whole->slotArray[3]};
    auto badController = std::make_shared<InternalAllPlayerSlots>();
    for (auto& s : badController->slotArray) s = std::make_shared<InternalPlayerSlot>();
    badController->slotArray[3]->machineAndController = remote(9, 5);

    const auto live = all_internal_player_slots();
    // Too short, a null entry, a controller out of range, no table at all: a refusal must leave
    // the live table as it was.
    for (const auto& refused : {shortTable, missing, badController, std::shared_ptr<InternalAllPlayerSlots>()}) {
        EXPECT_FALSE(replace_slot_table(refused));
        EXPECT_EQ(all_internal_player_slots(), live);
    }
    EXPECT_EQ(*check_received_slots(*badController), "slot 3 names controller 5");
    EXPECT_TRUE(replace_slot_table(whole));
    EXPECT_EQ(get_player_slot(0)->ControllerId(), 4);
}

TEST_F(PlayerSlots, APendingResetIsTakenOnceAndALaterOneReplacesIt)
{
    quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::lobbyConnectionTimeout));
    // Nobody has taken the first reset yet, so this one overwrites it and the connection timeout
    // is never handed out.
    set_pending_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::machineHasTimedout, MachineId_s{3}));
    const auto reset = should_reset();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->Reason(), ResetGameInfo::ReasonEnum::machineHasTimedout);
    EXPECT_EQ(should_reset(), nullptr);
}

TEST_F(PlayerSlots, PlayTogetherGivesTheHostSlotAndOnePlace)
{
    assign_slots_for_host_play_together();
    EXPECT_EQ(types(), (std::vector<T>{T::localToMaster, T::distantToMaster, T::undetermined, T::undetermined}));
    EXPECT_EQ(get_player_slot(0)->ControllerId(), 4);  // offline store: the keyboard started it
    EXPECT_FALSE(is_lobby_closed());
}

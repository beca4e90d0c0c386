// GUI values of player slots, the slot context and sessions: the slot's
// status text, the empty-slot prompts' guard, the slot context's name by
// its state and the session's kind.
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "gui_value_fixture.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;
using G = GuiComponentInstance;

// Slots, the online mode and the GUI context are global, so SetUp and TearDown both go back to
// offline mode with freshly initialised slots. No player who joined in one test is left for the
// next.
class GuiSlotValues : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        // Each key has a different text, so the string a value returns shows which branch was
        // taken. The {0} in the first one receives the pad number.
        root->add_texts("en", {{"PINFO_ASSIGNED", "Pad {0}"},
                               {"PINFO_UNASSIGNED", "No pad"},
                               {"PLAYER_READY", "Ready"},
                               {"PLAYER_WAITING_ONLINE", "Waiting"},
                               {"NAME_KEX", "Kex"}});
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
    }
    void TearDown() override
    {
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
        gui_context::currentPlayerSlot = nullptr;
        gui_context::playerSlotContext = PlayerSlotContext();
    }
    std::unique_ptr<InstalledRootContent> root;
};

TEST_F(GuiSlotValues, TheSlotsStatus)
{
    // With no current slot the status is a null string, not an empty one.
    EXPECT_TRUE(G::get_text(V::playerInfoStatus).is_null());
    auto slot = std::make_shared<online::PlayerSlot>();
    slot->_slotType = online::PlayerSlotTypeEnum::localToMaster;
    // Controller ids count from 0 and the text counts from 1, so id 2 reads "Pad 3".
    slot->_controllerId = 2;
    gui_context::currentPlayerSlot = slot;
    EXPECT_EQ(G::get_text(V::playerInfoStatus), String("Pad 3"));
    EXPECT_TRUE(G::is_true(V::isLocalAssignedPlayer));
    // An id of -1 means that no controller is assigned. The slot is still a local one, so it
    // counts as not assigned but not as inactive.
    slot->_controllerId = -1;
    EXPECT_EQ(G::get_text(V::playerInfoStatus), String("No pad"));
    EXPECT_TRUE(G::is_true(V::isLocalNotAssignedPlayer));
    EXPECT_FALSE(G::is_true(V::isNotActivePlayer));
}

TEST_F(GuiSlotValues, EmptySlotPromptsStayOffForJoinedPlayers)
{
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(1);
    for (int32_t id : {0, 1}) {
        gui_context::playerSlotContext.currentPlayerId = id;
        EXPECT_FALSE(G::is_true(V::showJoinByPressingA)) << id;
        EXPECT_FALSE(G::is_true(V::showInvite)) << id;
        EXPECT_FALSE(G::is_true(V::showWaitingClient)) << id;
    }
    // Player 2 has no place yet, so the join prompt depends on whether another controller may
    // join. The test compares it with that function instead of assuming true.
    gui_context::playerSlotContext.currentPlayerId = 2;
    EXPECT_EQ(G::is_true(V::showJoinByPressingA), online::can_assign_controller_to_new_local_player());
    EXPECT_FALSE(G::is_true(V::onlyOnePlayerHasJoin));
}

TEST_F(GuiSlotValues, TheSlotContextsNameFollowsItsState)
{
    online::assign_controller_to_new_local_player(0);  // the context's player has a place
    PlayerSlotContext& psc = gui_context::playerSlotContext;
    // The context holds a text key, not the name itself, so the shown "Kex" also proves that the
    // key was looked up.
    psc.characterName = "NAME_KEX";
    // A selected character reads "Ready" in every case, even for an online player who is not
    // assigned. Without a selection the character's name is shown, except for an online player
    // without an assignment, who reads "Waiting". The assigned flag therefore matters just for
    // online players.
    const struct {
        bool online, assigned, selected;
        const char* shown;
    } cases[] = {
        {false, false, true, "Ready"},  {false, false, false, "Kex"},    {true, false, true, "Ready"},
        {true, true, false, "Kex"},     {true, false, false, "Waiting"},
    };
    for (const auto& c : cases) {
        psc.isOnlinePlayer = c.online;
        psc.isAssignedOnlinePlayer = c.assigned;
        psc.characterSelected = c.selected;
        EXPECT_EQ(G::get_text(V::characterNameFromPlayerSlotContextData), String(c.shown)) << c.shown;
        EXPECT_EQ(G::is_true(V::isControlllerNumberHidden), c.online);
    }
}

TEST_F(GuiSlotValues, APlaceTheLobbyNeverOpenedShowsNothingOfThePlayerFilledBeforeIt)
{
    // A host and one remote place: P2 waits for its player, P3 is no place at all.
    online::set_GlobalMode(online::GlobalModeEnum::host);
    online::assign_controller_to_new_local_player(0);
    online::host_set_online_player_count(1);
    KindOfScreen screen;
    PlayerSlotContext& psc = gui_context::playerSlotContext;
    psc.fill(screen, 1);
    EXPECT_EQ(G::get_text(V::characterNameFromPlayerSlotContextData), String("Waiting"));
    // The same context object is filled again, so "Waiting" from the previous fill would still be
    // there if fill left the old state alone. view_or_empty lets a null string pass as well as an
    // empty one.
    psc.fill(screen, 2);
    EXPECT_EQ(G::get_text(V::characterNameFromPlayerSlotContextData).view_or_empty(), "");
}

TEST_F(GuiSlotValues, TheSessionsKind)
{
    EXPECT_EQ(G::get_text(V::sessionType), String(""));
    EXPECT_TRUE(G::is_true(V::isOfflineSession));
    // An offline session counts as its own master but not as a host, and the host value read as
    // text is "0".
    EXPECT_TRUE(G::is_true(V::isMaster));
    EXPECT_EQ(G::get_text(V::isHostSessiom), String("0"));
    // A score of -1 marks the entry as invalid, yet its text is still the plain number, so a
    // layout has to test validity separately.
    gui_context::leaderboardEntryScore = -1;
    EXPECT_FALSE(G::is_true(V::leaderboardEntryIsValid));
    EXPECT_EQ(G::get_text(V::leaderboardEntryScore), String("-1"));
    gui_context::leaderboardEntryScore = 0;
}

}  // namespace

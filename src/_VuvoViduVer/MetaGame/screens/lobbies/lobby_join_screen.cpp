/*
 * Runs the lobby browser as a small state machine driven by handle_input, with two flags: a
 * pending refresh and a pending join. start_refresh_list sends the filters to the platform, and
 * when the answer is in, add_menu_entries rebuilds lobbyList and the menu rows together. Selecting
 * a row calls join, after which follow_join watches the request until it succeeds or fails. Row i
 * of the menu and element i of lobbyList must describe the same lobby, since locking and joining
 * both depend on it.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_filters_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_metadata.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "core/utils_log.h"
#include "platform/online/online_messaging.h"
#include "platform/online/player_slots.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <string>

namespace program {

namespace {

String text_of(const char* key)
{
    return main_::get_string(String(key));
}

// An empty slot counts as having no controller; callers test for a negative id.
int32_t slot0_controller()
{
    const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(0);
    return slot ? slot->ControllerId() : online::noController;
}

}  // namespace

LobbyJoinScreen::LobbyJoinScreen(int32_t openingControllerId)
    : MenuScreen(String("JOIN"), String()),
      openLobby(std::make_shared<GameCondition::Constant>(true, String())),
      fullLobby(std::make_shared<GameCondition::Constant>(false, String()))
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiLobby;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    xMenuAction = text_of("BTN_FILTERS");
    yMenuAction = text_of("BTN_REFRESH");
    firstPlayerControllerId = slot0_controller();
    if (firstPlayerControllerId < 0) {
        // Every opener assigns it first; a screen opened without one takes the opening controller.
        utils::log_write_line("Lobby", "P1 ControllerId should be assigned when entering a lobby.",
                              utils::LogImportanceEnum::error);
        firstPlayerControllerId = openingControllerId;
        online::master_assign_local_controller_to_first_player(firstPlayerControllerId);
    }
    // The request comes first, but the rows are built at once from what the platform reports now,
    // so the menu has entries before the answer arrives. handle_input rebuilds them then.
    start_refresh_list();
    add_menu_entries();
}

// Story, stage select and arcade use the difficulty, as does "all"; for challenges, battle and
// survival a chosen difficulty is ignored. Arcade with hard gives game_mode "3", difficulty "2"
// and the version.
platform::MetadataPairs LobbyJoinScreen::filter_metadata(const Filters& filters)
{
    platform::MetadataPairs metadata;
    if (filters.gameMode != GameModeFilterEnum::all)
        metadata.emplace_back("game_mode", std::to_string(static_cast<int32_t>(filters.gameMode)));
    const bool hasDifficulty = filters.gameMode == GameModeFilterEnum::all || filters.gameMode == GameModeFilterEnum::story ||
                               filters.gameMode == GameModeFilterEnum::stageSelect ||
                               filters.gameMode == GameModeFilterEnum::arcade;
    // The filter enum spends 0 on "all", so its values sit one above the advertised ones: hard is
    // 3 here and is sent as "2".
    if (filters.difficulty != DifficultyFilterEnum::all && hasDifficulty)
        metadata.emplace_back("difficulty", std::to_string(static_cast<int32_t>(filters.difficulty) - 1));
    metadata.emplace_back("version", lobbyVersion);
    return metadata;
}

void LobbyJoinScreen::start_refresh_list()
{
    // One request at a time: a second call while one is pending is dropped, and handle_input
    // clears the flag when the answer is in.
    if (isRefreshingLobbyList) return;
    platform::start_refresh_lobby_list(filter_metadata(*lobbyFilters), maxListedLobbies);
    isRefreshingLobbyList = true;
}

String LobbyJoinScreen::get_difficulty(const String& text)
{
    return lobby_difficulty_name(std::string(text.view_or_empty()));
}

// Lobby rows are added first and the filters last, which keeps row numbers equal to lobbyList
// indices.
void LobbyJoinScreen::add_menu_entries()
{
    entryList.Clear();
    lobbyList.clear();
    const int32_t localPlayers = online::get_local_player_count();
    // Counts come from outside, so negative ones are raised to 0 here and below.
    const int32_t count = std::max(platform::get_joinable_lobby_count(), 0);
    for (int32_t i = 0; i < count; ++i) {
        const LobbyId_s lobby = platform::get_joinable_lobby(i);
        const int32_t limit = std::max(lobby.MaxMembers(), 0);
        const int32_t members = std::max(lobby.MemberCount(), 0);
        // With a limit of 4 and 3 members one place is free, so a machine with two local players
        // skips the lobby.
        if (limit - members < localPlayers) continue;
        const std::optional<int32_t> code = read_lobby_number(lobby.get_metadata("game_mode"));
        if (!code) continue;
        // Taken before the push, so it is the new element's position. The action captures this
        // number, not a reference, because lobbyList may reallocate as it grows.
        const size_t index = lobbyList.size();
        lobbyList.push_back(lobby);
        MenuEntry& entry = add_menu_entry(String(lobby.Name()), [this, index](int32_t) { join(index); }, 0);
        const LobbyGameTexts_s texts = lobby_game_texts(*code, lobby);
        entry.userData = std::make_shared<EntryData>(EntryData{texts.mode, texts.stage, texts.difficulty, members, limit});
    }
    // The placeholder also keeps filterStart at 1 or more, so the cursor has a row to rest on.
    if (lobbyList.empty()) add_menu_entry(text_of("LOBBY_EMPTY"), nullptr, 2);
    filterStart = entry_count();
    add_menu_entry_enum<GameModeFilterEnum>(text_of("LOBBY_FILTER_GAMEMODE"), lobbyFilters, "gameMode", 1, nullptr);
    add_menu_entry_enum<DifficultyFilterEnum>(text_of("LOBBY_FILTER_DIFFIFULTY"), lobbyFilters, "difficulty", 1, nullptr);
}

// Occupancy is read again because the lobby may have filled since it was listed. Setting
// didStartToJoin makes handle_input follow the request from the next tick on.
void LobbyJoinScreen::join(size_t index)
{
    if (index >= lobbyList.size()) return;
    const LobbyId_s& lobby = lobbyList[index];
    if (lobby.MemberCount() >= lobby.MaxMembers()) return;
    online::client_start_join_lobby(lobby);
    didStartToJoin = true;
}

// True means the join has used up this tick and handle_input must stop; any state other than
// pending, success or fail lets normal input go on.
bool LobbyJoinScreen::follow_join()
{
    switch (online::client_get_join_lobby_state()) {
    case RequestStatusEnum::pending:
        return true;
    case RequestStatusEnum::success: {
        const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
        ScreenManager& stack = get_ScreenManager();
        stack.remove_screen(self);
        stack.add_screen(std::make_shared<CharacterSelectionScreen>(online::get_main_local_player_controller_id()));
        return true;
    }
    case RequestStatusEnum::fail:
        // Cleared so that the list takes input again once the join has failed.
        didStartToJoin = false;
        add_message_box_screen(text_of(MainMenuScreen::join_failure_key(online::LastJoinFailure())));
        return true;
    default:
        return false;
    }
}

void LobbyJoinScreen::show_lock_states()
{
    // With no lobbies the count is 0, so the placeholder row keeps its own condition; the filter
    // rows are never reached either.
    const int32_t count = std::min(entry_count(), static_cast<int32_t>(lobbyList.size()));
    for (int32_t i = 0; i < count; ++i) {
        const LobbyId_s& lobby = lobbyList[static_cast<size_t>(i)];
        entryList[i]->unlockCondition = lobby.MemberCount() < lobby.MaxMembers() ? openLobby : fullLobby;
    }
}

// With 3 lobbies the filters are rows 3 and 4. Moving up from row 0 wraps to 4, which becomes 2;
// moving down from 2 gives 3, which becomes 0. The last row must be tested first, or the second
// test would send it to 0 as well.
void LobbyJoinScreen::keep_cursor_on_lobbies()
{
    if (selectedMenuEntryId == entry_count() - 1) selectedMenuEntryId = filterStart - 1;
    if (selectedMenuEntryId >= filterStart) selectedMenuEntryId = 0;
}

// The order matters: a running join, then a running refresh, then the connection check each end
// the tick before any button is read.
void LobbyJoinScreen::handle_input()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // a reset may take it off its stack
    if (didStartToJoin && follow_join()) return;
    if (isRefreshingLobbyList) {
        if (!platform::refresh_lobby_list_is_finished()) return;
        isRefreshingLobbyList = false;
        add_menu_entries();
    }
    if (!platform::online_service_is_connected()) {
        reset_game(true, true, false, false);
        // Added after the reset, so the message lands on the stack that the reset leaves behind.
        program::get_ScreenManager().add_screen(
            std::make_shared<MessageBoxScreen>(text_of("JOIN_NO_ONLINE"), MessageBoxButtonsEnum::ok));
        return;
    }
    // Slot 0 can lose its controller while the list is open; it gets the remembered one back
    // before input is read.
    if (slot0_controller() < 0) online::master_assign_local_controller_to_first_player(firstPlayerControllerId);
    if (is_just_pressed(ActionEnum::option2)) {
        start_refresh_list();
        return;
    }
    if (is_just_pressed(ActionEnum::option1)) {
        add_screen(std::make_shared<LobbyFiltersScreen>());
        return;
    }
    // Locks are refreshed before the menu handles select, so a lobby that has just filled is
    // already locked.
    show_lock_states();
    MenuScreen::handle_input();
    keep_cursor_on_lobbies();
    if (lobbyList.empty()) aMenuAction = String();
}

}  // namespace program

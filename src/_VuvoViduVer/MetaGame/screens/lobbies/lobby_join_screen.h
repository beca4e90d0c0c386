#pragma once
// LobbyJoinScreen: the list of online lobbies the store's browser returns
// for the current filters (game mode and difficulty, at most 20 lobbies),
// each entry showing its game, stage, difficulty and occupancy; selecting a
// lobby with a free place joins it, and once the join has succeeded the
// screen gives way to character selection. A failed join explains itself in
// a box ("XB1_LOBBY_FULL", "LOBBY_END_VERSION_MISMATCH",
// "LOBBY_END_LOBBY_TIMEOUT", "LOBBY_JOIN_FAIL"); the list is asked again
// whenever the screen regains the focus. Refresh (option 2) asks again,
// option 1 opens the filters popup.
//
// A lobby without enough free places for every local player, or without a
// usable "game_mode", is not listed; a full one is listed locked. With no
// lobby the list holds one "LOBBY_EMPTY" entry and no select label. The two
// filter entries below the lobbies are never under the cursor, which wraps
// over the lobby entries only. No menu input is taken while a refresh or a
// join is pending. Losing the online service resets the front end and shows
// "JOIN_NO_ONLINE".
//
// Player slot 0 needs a controller: a screen opened without one logs "P1
// ControllerId should be assigned when entering a lobby." and gives slot 0
// the opening controller.
//
// Everything a lobby shows comes from other machines: see lobby_metadata.h.
// Main thread only; the entries are rebuilt only when a refresh arrives.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "gui/lobby_entry_data.h"
#include "core/record.h"
#include "platform/lobby_id.h"
#include "store/store_client.h"

#include <memory>
#include <vector>

class GameCondition;

namespace program {

class LobbyJoinScreen : public MenuScreen {
public:
    enum class GameModeFilterEnum : int32_t { all = 0, story = 1, stageSelect = 2, arcade = 3, challenges = 4, battle = 5, survival = 6 };
    enum class DifficultyFilterEnum : int32_t { all = 0, easy = 1, normal = 2, hard = 3, hardest = 4, mania = 5, maniaPlus = 6 };

    // One per join screen, shared with its filters popup.
    class Filters {
    public:
        DifficultyFilterEnum difficulty = DifficultyFilterEnum::all;
        GameModeFilterEnum gameMode = GameModeFilterEnum::all;
    };

    // What a lobby entry shows (its user data), read by the row's layout.
    using EntryData = LobbyEntryData;

    static constexpr int32_t maxListedLobbies = 20;

    explicit LobbyJoinScreen(int32_t openingControllerId = 0);

    bool didStartToJoin = false;
    std::vector<LobbyId_s> lobbyList;
    int32_t filterStart = 0;
    std::shared_ptr<Filters> lobbyFilters = std::make_shared<Filters>();
    int32_t firstPlayerControllerId = 0;

    void start_refresh_list();
    void add_menu_entries();
    static String get_difficulty(const String& text);
    // The browser's filters for these filter values ("version" always).
    static platform::MetadataPairs filter_metadata(const Filters& filters);

    void handle_input() override;
    void on_regain_focus() override { start_refresh_list(); }

private:
    bool follow_join();
    void join(size_t index);
    void show_lock_states();
    void keep_cursor_on_lobbies();

    std::shared_ptr<GameCondition> openLobby;
    std::shared_ptr<GameCondition> fullLobby;
};

KEX_ENUM(LobbyJoinScreen::GameModeFilterEnum, all, story, stageSelect, arcade, challenges, battle, survival)
KEX_ENUM(LobbyJoinScreen::DifficultyFilterEnum, all, easy, normal, hard, hardest, mania, maniaPlus)
KEX_CLASS(LobbyJoinScreen::Filters,
    KEX_FIELD(1, difficulty),
    KEX_FIELD(2, gameMode))

}  // namespace program

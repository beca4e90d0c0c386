#pragma once
// CharacterSelectionScreen: the last set-up screen before every game. One
// to four players, on one machine or on several machines of a lobby, each
// pick a playable character, a palette (default look or an alternate skin)
// and the alternate versions of up to five special moves; once every player
// is ready the master starts the current game mode.
//
// Entries: one per playable character (entry id = character index), then
// five move checkboxes per player (blitz, neutral special, forward special,
// air special, star move), player p's first at subMenuFirstId[p]. Each
// player's grid cursor is its PlayerUserData.menuEntryId; its move cursor
// is moveEntryId. Choices reach the master only as menu events; the master
// alone edits the replicated state (characters, palettes, friendly fire).
//
// Per player: absent, browsing (no character), choosing moves (a character,
// moves not confirmed), ready (moves confirmed). Nothing is acted on in the
// first 10 ticks, so the press that opened the screen does not act here.
//
// Untrusted values: a cursor or palette from a peer's user data is clamped
// on the master (logged with the slot) before it indexes anything; a
// replicated confirmation array of another length is resized to four.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/meta_game_config_data.h"

#include <array>
#include <cstdint>
#include <memory>

namespace program {

class CharacterSelectionScreen : public MenuScreen {
public:
    static constexpr int32_t inputDelayTicks = 10;
    static constexpr int32_t maxMovePanelSteps = 30;
    static const std::array<const char*, 4> guiSlotName;

    explicit CharacterSelectionScreen(int32_t controllerId);

    std::array<int32_t, 4> subMenuFirstId{};
    bool offlineWhenScreenWasCreated = false;
    bool previousFriendlyFireEnabled = false;
    std::array<bool, 4> previousCharacterIsSelected{};
    std::array<bool, 4> previousAltMovesMenuOpen{};
    std::array<int32_t, 4> lastFrameCharacterIndex{};
    std::array<int32_t, 4> currentAltMovesPlayable{};
    int32_t updateCounter = 0;

    void update_gui() override;
    void handle_input() override;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;
    void on_menu_event(int32_t playerId, PlayerUserData::MenuEventEnum event) override;
    void set_menu_entry_selected(int32_t id, int32_t playerId) override;
    int32_t get_selected_menu_entry_id(int32_t playerId) const override;
    bool menu_entry_can_be_selected(int32_t characterIndex, int32_t playerId) override;
    bool is_menu_entry_locked(int32_t characterIndex) override;
    bool is_current_menu_entry_validated(int32_t playerId) const override;
    bool can_change_menu_entry(int32_t playerId) override;
    bool validate_select_menu_event(int32_t controllerId) override;
    bool validate_cancel_menu_event(int32_t controllerId) override;
    void on_cancel() override;

    int32_t get_selected_palette(int32_t playerId) const;
    void set_selected_palette(int32_t playerId, int32_t palette);

    bool is_in_alt_move_menu(int32_t playerId) const override;
    void assign_free_character(int32_t playerId);
    void assign_controller_to_new_local_player(int32_t controllerId);
    void validate_palette(int32_t playerId, int32_t dir);
    bool game_can_be_launched() const override;
    static bool can_create_lobby();
    bool is_character_selection_screen() const override { return true; }
    bool offers_lobby_creation() const override { return can_create_lobby(); }

private:
    int32_t characterCount = 0;
    // The user data each player's checkboxes are bound to (renewed when the
    // network replaces it).
    std::array<std::shared_ptr<PlayerUserData>, 4> boundUserData{};

    void set_global_state_menu();
    void set_previous_values();
    void build_character_entries();
    void build_move_entries();
    void update_player_user_data_links();
    bool handle_first_presses();
    void drop_out_players();
    void handle_second_presses();
    void browse(int32_t controllerId, int32_t playerId, PlayerUserData& user);
    void move_in_panel(int32_t controllerId, int32_t playerId, PlayerUserData& user);
    void handle_back();
    void play_client_sounds();
    void try_launch(int32_t playerId);
    void update_playerstates_with_alt_moves();
    void init_alt_move_entries(int32_t playerId);
    void update_grid_gui();
    void update_player_panel_gui(int32_t playerId);
    // The master's view of a player's cursor: clamped into the characters,
    // logging a value that was outside.
    int32_t checked_character(int32_t playerId, PlayerUserData& user) const;
    Array<bool>& confirmations() const;
};

}  // namespace program

// The rows of the leaderboard screen and of the lobby browser, and the
// leaderboard screen's state.
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "gui/leaderboard_entry_data.h"
#include "gui/lobby_entry_data.h"
#include "gui/menu_entry.h"
#include "platform/main_text.h"
#include "schema/game_mode.h"

namespace gui_values {

namespace {

// The menu entry's row of the given kind; none without an entry or row.
template <class Row>
std::shared_ptr<Row> row()
{
    // The lookup depends on the binding context, so the same value names another row each time
    // gui_context moves to another menu entry.
    const MenuEntry* entry = gui_context::get_MenuEntry();
    return entry ? entry->user_data_as<Row>() : nullptr;
}

// No running game mode counts as not survival, so the score then uses LB_SCORE and the time is
// shown.
bool survival_mode()
{
    const GameMode* mode = gui_sources::game_mode();
    return mode && mode->Kind() == GameModeEnum::Survival;
}

// The boards a leaderboard screen on top of the main-menu stack lists.
enum BoardTag : int32_t { localBest = 0, aroundUser = 1, friends = 3 };

// Whether one of the leaderboard screen's entries is (or, with `every`,
// all of them are) of the board; none off the leaderboard screen.
std::optional<bool> board_entries(BoardTag tag, bool every)
{
    // Off the leaderboard screen the answer is nullopt rather than false, so that callers can tell
    // "does not apply" from "no such entry".
    const GuiScreen* top = guiProgramLinks.topMenuStackScreen();
    if (!top || !top->is_leaderboard_screen()) return std::nullopt;
    const List<std::shared_ptr<MenuEntry>>* entries = top->menuEntryList();
    // A missing list answers like an empty one: "all of them" holds and "one of them" does not,
    // which is `every` itself.
    if (!entries || entries->is_null()) return every;
    for (const std::shared_ptr<MenuEntry>& entry : *entries) {
        const bool tagged = entry && entry->subMenuId == tag;
        // One entry settles the result as soon as it differs from `every`. For sub-menu ids 0, 0,
        // 3 and tag 0, `every` set returns false at the third entry, while `every` clear returns
        // true at the first.
        if (every != tagged) return !every;
    }
    return every;
}

// False both when the board has an entry and when the leaderboard screen is not on top, so a "no
// entries" message stays away from other screens.
bool has_no_board_entry(BoardTag tag)
{
    const std::optional<bool> any = board_entries(tag, false);
    return any && !*any;
}

std::optional<String> leaderboard_text(GuiValueEnum value)
{
    const std::shared_ptr<LeaderboardEntryData> entry = row<LeaderboardEntryData>();
    // Without a row the optional still holds a String, so row_text reports the value as handled
    // instead of falling to its nullopt.
    if (!entry) return String();
    switch (value) {
    case GuiValueEnum::leaderboards_user:
        return entry->userName;
    case GuiValueEnum::leaderboards_mpId:
        return entry->multiplayerId;
    case GuiValueEnum::leaderboards_position:
        // A row of this machine's own bests has no place on the online board
        // (position 0): it shows none rather than "#0".
        if (entry->position <= 0) return String("");
        return main_::get_string(String("LB_POSITION"), entry->position);
    case GuiValueEnum::leaderboards_score:
        return main_::get_string(String(survival_mode() ? "LB_SCORE_SURVIVAL" : "LB_SCORE"), entry->score);
    default:
        // Only leaderboards_time reaches this, as row_text forwards just the five leaderboard
        // values. Survival rows leave the time blank.
        return survival_mode() ? String("") : main_::get_time_display(entry->time);
    }
}

std::optional<String> lobby_text(GuiValueEnum value)
{
    const std::shared_ptr<LobbyEntryData> entry = row<LobbyEntryData>();
    if (!entry) return String();
    switch (value) {
    case GuiValueEnum::lobby_openSlots:
        // Lobbies of two slots or fewer get no slot text. With usedSlots 1 and openSlots 4 the
        // format receives 1, then 4.
        if (entry->openSlots <= 2) return String();
        return main_::get_string(String("ONLINE_LOBBY_4P"), entry->usedSlots, entry->openSlots);
    case GuiValueEnum::lobby_mode:
        return entry->mode;
    case GuiValueEnum::lobby_difficulty:
        return entry->difficulty;
    // Only lobby_stage is left here. A new lobby value forwarded by row_text needs its own case,
    // or it would show the stage name.
    default:
        return entry->stage;
    }
}

}  // namespace

// nullopt means the value is not one of these rows' texts, which differs from a blank text for a
// row that is absent.
std::optional<String> row_text(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::leaderboards_user:
    case GuiValueEnum::leaderboards_mpId:
    case GuiValueEnum::leaderboards_position:
    case GuiValueEnum::leaderboards_score:
    case GuiValueEnum::leaderboards_time:
        return leaderboard_text(value);
    case GuiValueEnum::lobby_openSlots:
    case GuiValueEnum::lobby_mode:
    case GuiValueEnum::lobby_difficulty:
    case GuiValueEnum::lobby_stage:
        return lobby_text(value);
    default:
        return std::nullopt;
    }
}

std::optional<bool> row_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::leaderboards_face: {
        const std::shared_ptr<LeaderboardEntryData> entry = row<LeaderboardEntryData>();
        // With no row this is an engaged false, not nullopt: the value is known and there is no
        // face to show.
        return entry && !entry->character.IsNull();
    }
    case GuiValueEnum::leaderboards_rank: {
        const std::shared_ptr<LeaderboardEntryData> entry = row<LeaderboardEntryData>();
        return entry && !entry->rank.IsNull();
    }
    case GuiValueEnum::leaderboards_noScore:
        return has_no_board_entry(localBest);
    case GuiValueEnum::leaderboards_empty:
        // True when no entry belongs to another board, which includes a list without entries.
        // Entries 0, 0 make leaderboards_empty true and leaderboards_noScore false; entries 0, 3
        // make both false.
        return board_entries(localBest, true).value_or(false);
    case GuiValueEnum::leaderboards_noFriends:
        return has_no_board_entry(friends);
    case GuiValueEnum::leaderboards_noAround:
        return has_no_board_entry(aroundUser);
    case GuiValueEnum::isRefreshingLeaderboards: {
        // This asks for topScreen, whereas board_entries asks for topMenuStackScreen, so the two
        // answers may concern different screens.
        const GuiScreen* top = guiProgramLinks.topScreen();
        return top && top->is_leaderboard_screen() && top->IsRefreshingLeaderboards();
    }
    default:
        return std::nullopt;
    }
}

std::shared_ptr<SpriteData> row_sprite(GuiValueEnum value)
{
    // Filtering first leaves two possible values, which lets the final conditional treat anything
    // but the face as the rank.
    if (value != GuiValueEnum::leaderboards_face && value != GuiValueEnum::leaderboards_rank) return nullptr;
    const std::shared_ptr<LeaderboardEntryData> entry = row<LeaderboardEntryData>();
    if (!entry) return nullptr;
    return value == GuiValueEnum::leaderboards_face ? entry->character.get() : entry->rank.get();
}

}  // namespace gui_values

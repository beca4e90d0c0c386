// Player slots and the slot context, the character selection's prompts,
// sessions and the online indicators, and the leaderboard entry.
#include "core/utils_collections.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/online/session_seams.h"
#include "platform/store_leaderboards.h"
#include "platform/store_services.h"
#include "schema/meta_game_global_state.h"

#include <string>

namespace gui_values {

namespace {

using online::PlayerSlotTypeEnum;

// Borrowed from the context and null when no slot is set; test it before use.
const online::PlayerSlot* slot()
{
    return gui_context::currentPlayerSlot.get();
}

// False for every type when there is no slot, so a missing slot does not count as undetermined
// either.
bool slot_of(PlayerSlotTypeEnum type)
{
    return slot() && slot()->SlotType() == type;
}

String localised(const char* key)
{
    return main_::get_string(String(key));
}

// The empty-slot prompts' guard: the slot holds no joined player.
bool slot_is_empty()
{
    // Joined players are taken to fill the places from 0 upwards: with two joined, places 0 and 1
    // are taken, and 2 and 3 are empty.
    return online::get_player_count(false) <= gui_context::playerSlotContext.currentPlayerId;
}

// Uses slot() without a null test; slot_text checks it before calling.
String player_status()
{
    switch (slot()->SlotType()) {
    case PlayerSlotTypeEnum::undetermined:
        return localised("PINFO_UNDETERMINED");
    case PlayerSlotTypeEnum::localToMaster:
        // Assignment is tested first, because the line below shows the controller's number,
        // counted from 1: controller 0 reads as 1.
        if (!slot()->IsAssigned()) return localised("PINFO_UNASSIGNED");
        return main_::get_string(String("PINFO_ASSIGNED"), slot()->ControllerId() + 1);
    // Every type other than the two above is reported as online.
    default:
        return localised("PINFO_ONLINE");
    }
}

String slot_character_name()
{
    const PlayerSlotContext& psc = gui_context::playerSlotContext;
    // A place the lobby never opened has no player: the flags the context
    // kept from the player filled before it say nothing of it.
    if (!online::get_player_slot(psc.currentPlayerId, true)) return String("");
    // The order of the tests sets the priority for an online place: creating the lobby hides
    // everything else, then being ready hides the name, and the name needs an assigned player.
    // What remains is waiting for someone to join.
    if (psc.isOnlinePlayer) {
        if (gui_context::isCreatingLobby) return localised("CREATING_LOBBY");
        if (psc.characterSelected) return localised("PLAYER_READY");
        if (psc.isAssignedOnlinePlayer) return main_::get_string(psc.characterName);
        return localised("PLAYER_WAITING_ONLINE");
    }
    if (psc.characterSelected) return localised("PLAYER_READY");
    // The context's name is a text key, so it goes through the language lookup as the fixed
    // prompts do. A local place has no waiting text.
    return main_::get_string(psc.characterName);
}

// The character selection on top of the main-menu stack (or of the current
// stack), when it is one.
const GuiScreen* selection_on(GuiScreen* top)
{
    // Null covers both an empty stack and a screen of another kind, so callers need a single test
    // before asking selection questions.
    return top && top->is_character_selection_screen() ? top : nullptr;
}

float total_player_count()
{
    // A survival result takes precedence over the live state, so while there is one the count is
    // that of its player list. Without a result or a global state the total is 0.
    if (const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result())
        return static_cast<float>(utils::get_count(result->playerArray));
    const auto& state = online::GlobalState();
    return static_cast<float>(state ? state->PlayerCount() : 0);
}

bool leaderboard_request_pending()
{
    const std::string board(gui_context::leaderboardCtx.currentLeaderboardId.view_or_empty());
    // Only a request still under way counts; one that succeeded or failed gives false.
    return platform::get_requested_leaderBoard_status(board) == RequestStatusEnum::pending;
}

}  // namespace

// Nullopt means that the value has no text here. A known value with nothing to show gives an empty
// or null String instead, so the caller can tell the two apart.
std::optional<String> slot_text(GuiValueEnum value)
{
    const PlayerSlotContext& psc = gui_context::playerSlotContext;
    switch (value) {
    case GuiValueEnum::playerInfoStatus:
        // Guards player_status, which uses the slot without testing it.
        if (!slot()) return String();
        return player_status();
    case GuiValueEnum::characterNameFromPlayerSlotContextData:
        return slot_character_name();
    case GuiValueEnum::playerNumberFromPlayerSlotContextData:
        return psc.playerNumber;
    case GuiValueEnum::characterControllerId:
        // Shown counted from 1, so id 0 reads "1". Widening to 64 bits before the addition keeps
        // the largest 32-bit id from overflowing.
        return String(std::to_string(static_cast<int64_t>(psc.controllerId) + 1));
    case GuiValueEnum::playerJoin:
        // Players are shown counted from 1 as well: place 2 asks player 3 to join.
        return main_::get_string(String("CHARSEL_JOIN_GAME"), psc.currentPlayerId + 1);
    case GuiValueEnum::sessionType:
        switch (online::GlobalMode()) {
        case online::GlobalModeEnum::client:
            return localised("SESSION_CLIENT");
        case online::GlobalModeEnum::host:
            return localised("SESSION_HOST");
        // Any mode other than client or host, offline included, shows no session text.
        default:
            return String("");
        }
    case GuiValueEnum::leaderboardEntryScore:
        return String(std::to_string(gui_context::leaderboardEntryScore));
    case GuiValueEnum::leaderboardEntryDisplayName:
        return gui_context::leaderboardEntryDisplayName;
    case GuiValueEnum::currentLeaderboardDisplayName:
        return gui_context::leaderboardCtx.currentLeaderboardDisplayName;
    default:
        return std::nullopt;
    }
}

std::optional<float> slot_cursor(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::playerNumberFromPlayerSlotContextData:
        // The number form is the place's id counted from 0, while slot_text answers the same value
        // with the context's ready-made playerNumber text.
        return static_cast<float>(gui_context::playerSlotContext.currentPlayerId);
    case GuiValueEnum::totalPlayerCount:
        return total_player_count();
    case GuiValueEnum::onlinePlayerCount:
        return static_cast<float>(gui_context::onlinePlayerCount);
    default:
        return std::nullopt;
    }
}

// A known value always gets true or false, even when its slot or screen is missing; nullopt is
// left for values not listed here.
std::optional<bool> slot_truth(GuiValueEnum value)
{
    const PlayerSlotContext& psc = gui_context::playerSlotContext;
    switch (value) {
    case GuiValueEnum::isNotActivePlayer:
        return slot_of(PlayerSlotTypeEnum::undetermined);
    case GuiValueEnum::isLocalAssignedPlayer:
        // slot_of is false without a slot, so the right-hand side runs only when slot() is not
        // null. The order of the two tests matters here and in the next case.
        return slot_of(PlayerSlotTypeEnum::localToMaster) && slot()->IsAssigned();
    case GuiValueEnum::isLocalNotAssignedPlayer:
        return slot_of(PlayerSlotTypeEnum::localToMaster) && !slot()->IsAssigned();
    case GuiValueEnum::isOnlinePlayer:
    // Both values share one answer, so the controller number is hidden exactly for online players.
    case GuiValueEnum::isControlllerNumberHidden:
        return psc.isOnlinePlayer;
    case GuiValueEnum::isCreatingLobby:
        return gui_context::isCreatingLobby;
    case GuiValueEnum::showLoadingRingOnPlayerSlot:
        // Needs both flags: local places show no ring while a lobby is being created.
        return gui_context::isCreatingLobby && psc.isOnlinePlayer;
    case GuiValueEnum::showCreateLobby: {
        const GuiScreen* selection = selection_on(guiProgramLinks.topMenuStackScreen());
        // Needs an empty place and a selection screen on the main-menu stack that offers to create
        // a lobby; the null test must come before the call.
        return slot_is_empty() && selection && selection->offers_lobby_creation();
    }
    case GuiValueEnum::displayPlayer1PressAToStart: {
        const GuiScreen* selection = selection_on(guiProgramLinks.topMenuStackScreen());
        return selection && selection->game_can_be_launched();
    }
    case GuiValueEnum::isCharacterSelectionValidated: {
        // Looks at topScreen() rather than the main-menu stack used by the two cases above, and
        // asks about the place in the slot context, not about the current player.
        const GuiScreen* selection = selection_on(guiProgramLinks.topScreen());
        return selection && selection->is_current_menu_entry_validated(psc.currentPlayerId);
    }
    case GuiValueEnum::showJoinByPressingA:
        return slot_is_empty() && online::can_assign_controller_to_new_local_player();
    case GuiValueEnum::showInvite:
        return slot_is_empty() && online::can_invite();
    case GuiValueEnum::showWaitingClient:
        // Only a host shows this, and only for an empty place that the context does not mark as
        // holding an assigned online player.
        return slot_is_empty() && !psc.isAssignedOnlinePlayer && online::GlobalMode() == online::GlobalModeEnum::host;
    case GuiValueEnum::onlyOnePlayerHasJoin:
        // Exactly one, so it is also false while nobody has joined.
        return online::get_player_count(false) == 1;
    case GuiValueEnum::isHostSessiom:
        return online::GlobalMode() == online::GlobalModeEnum::host;
    case GuiValueEnum::isClientSession:
        return online::GlobalMode() == online::GlobalModeEnum::client;
    case GuiValueEnum::isOfflineSession:
        return online::GlobalMode() == online::GlobalModeEnum::offline;
    case GuiValueEnum::isJoinScreenPath:
        return gui_context::isJoinScreenPath;
    case GuiValueEnum::isMultiplayer:
        return online::is_multiplayer();
    case GuiValueEnum::isMaster:
        return online::IsMaster();
    case GuiValueEnum::isOnlineOverlayVisible:
        // Stays visible through both phases, connecting and refreshing the lobby list.
        return online::IsConnecting() || guiProgramLinks.refreshingLobbyList();
    case GuiValueEnum::isCurrentLeaderboardRequestPending:
        return leaderboard_request_pending();
    case GuiValueEnum::noOnline:
        return !platform::online_service_is_connected();
    case GuiValueEnum::leaderboardEntryIsValid:
        // A score of -1 marks an entry without a result, so 0 is still a valid score.
        return gui_context::leaderboardEntryScore != -1;
    default:
        return std::nullopt;
    }
}

std::shared_ptr<SpriteData> slot_sprite(GuiValueEnum value)
{
    // Null stands both for a value not handled here and for an empty portrait; unlike the optional
    // answers above, a caller cannot tell which.
    if (value != GuiValueEnum::characterBigPortraitFromPlayerSlotContextData) return nullptr;
    AssetRef_s<SpriteData>& portrait = gui_context::playerSlotContext.characterBigPortrait;
    return portrait.IsNull() ? nullptr : portrait.get();
}

}  // namespace gui_values

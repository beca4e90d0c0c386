/*
 * Lets up to four players pick a character, a palette and alternate moves at the same time, then
 * starts the game mode. Input writes cursors and menu events into each player's user data;
 * on_menu_event turns those events into the shared player states, which the panels and client
 * sounds read back. A player browses while innerPlayableIndex is 0, is in the move panel until
 * alternateMoveConfirmed is set, and can then launch with a further select. The menu state must be
 * published before the entries are built, because locks are read from it.
 */
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/versus_assign_team_screen.h"
#include "core/array_resizing.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "gui/gui_context.h"
#include "persistence/asset_cache.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/save_files.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>

namespace program {

namespace cs = character_selection;
using MenuEvent = PlayerUserData::MenuEventEnum;
using CharacterSelectionMenu = MetaGameGlobalState::Menu::CharacterSelection;

namespace {

// These keys, the field names below, the cases of move_flag and cs::moveKinds share one order, so
// a single index k means the same move in all four. A change to one must be made in the others.
constexpr const char* moveTextKeys[] = {"ALT_BLITZ", "ALT_NEUTRALSPECIAL", "ALT_FORWARDSPECIAL", "ALT_AIRSPECIAL",
                                        "ALT_STARMOVE"};
constexpr const char* moveFieldNames[] = {"alternativeBlitz", "alternativeNeutralSpecial", "alternativeForwardSpecial",
                                          "alternativeAirSpecial", "alternativeStarMove"};

// Dereferences without a check, so the global state must exist before this screen is made.
MetaGameGlobalState& state()
{
    return *online::GlobalState();
}

// Gives null when there is no current menu or it is of another type, which callers use to tell
// that selection is not the shared state.
CharacterSelectionMenu* current_selection_menu()
{
    return dynamic_cast<CharacterSelectionMenu*>(state().currentMenu.get());
}

std::shared_ptr<CharacterData> character_data(const cs::PlayableCharacter& character)
{
    if (character.characterRef.IsNull()) return nullptr;
    return asset_cache::try_get_asset_in_cache<CharacterData>(character.characterRef.Path());
}

// Ids outside the player range, such as -1 for no player, give null instead of reaching the slot
// lookup.
std::shared_ptr<online::PlayerSlot> slot_of(int32_t playerId)
{
    return playerId >= 0 && playerId < online::maxPlayerCount ? online::get_player_slot(playerId) : nullptr;
}

bool has_controller(int32_t playerId)
{
    const auto slot = slot_of(playerId);
    return slot && slot->ControllerId() != online::noController;
}

// The pointer leads into the shared array itself, so writing through it changes the player's state
// directly. An id outside the array gives null.
PlayerState_s* player_state(int32_t playerId)
{
    Array<PlayerState_s>& players = state().playerArray;
    if (players.is_null() || playerId < 0 || playerId >= players.Length()) return nullptr;
    return &players[playerId];
}

bool& move_flag(PlayerUserData& user, int32_t kind)
{
    switch (kind) {
    case 0: return user.alternativeBlitz;
    case 1: return user.alternativeNeutralSpecial;
    case 2: return user.alternativeForwardSpecial;
    case 3: return user.alternativeAirSpecial;
    default: return user.alternativeStarMove;
    }
}

// Uses the same numbering as the user data version, so a flag can be copied across with one k.
bool& move_flag(PlayerState_s& player, int32_t kind)
{
    switch (kind) {
    case 0: return player.alternativeBlitz;
    case 1: return player.alternativeNeutralSpecial;
    case 2: return player.alternativeForwardSpecial;
    case 3: return player.alternativeAirSpecial;
    default: return player.alternativeStarMove;
    }
}

// Every player entry back to a fresh one that keeps only its look.
void reset_players_keeping_palettes()
{
    for (PlayerState_s& player : state().playerArray) {
        const int32_t palette = player.playablePalette;
        player = PlayerState_s{};
        player.playablePalette = palette;
    }
}

std::string lower_name(const cs::PlayableCharacter& character)
{
    return utils::to_lower(character.name.view_or_empty());
}

bool is_survival()
{
    return dynamic_cast<const GameMode::Survival*>(state().gameMode.get()) != nullptr;
}

// Records input that was out of range or not permitted; the callers then replace the value and
// carry on.
void log_refused(int32_t playerId, const std::string& what)
{
    utils::log_write_line("CharacterSelection", "slot " + std::to_string(playerId) + ": " + what,
                          utils::LogImportanceEnum::warning);
}

}  // namespace

// Indexed by player id when the panels are filled.
const std::array<const char*, 4> CharacterSelectionScreen::guiSlotName = {"PLAYER_SLOT_0", "PLAYER_SLOT_1",
                                                                          "PLAYER_SLOT_2", "PLAYER_SLOT_3"};

CharacterSelectionScreen::CharacterSelectionScreen(int32_t controllerId)
    : MenuScreen(String("SELECT YOUR CHARACTER"), String())
{
    if (is_survival()) {
        audio::play_survival_music();
        audio::set_music_manager_state("menu_character_select_survival", false, true);
    } else {
        audio::stop_survival_music();
        if (dynamic_cast<const GameMode::Training*>(state().gameMode.get()))
            audio::set_music_manager_state("Training_Char_Select", false, true);
        else
            audio::set_music_manager_state("menu_character_select", true, true);
    }
    gui_context::onlinePlayerCount = 0;
    navigationMode = NavigationMode::simultaneousPlayers;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->characterSelectionScreenGui;
    mainMenuBackground = is_survival() ? MainMenuBackgroundEnum::survivalBlur : MainMenuBackgroundEnum::option;
    useLefRight = true;
    overrideCancelButton = true;
    skipLockedEntries = true;
    // Must be set before set_global_state_menu, which derives continuingOnlineSession from it.
    offlineWhenScreenWasCreated = online::IsOffline();
    set_global_state_menu();
    for (int32_t p = 0; p < 4; ++p) {
        const PlayerState_s* player = player_state(p);
        // The shared index counts from 1, so 0 for no choice becomes -1 here. That -1 also keeps
        // browse from resetting the palette on its first pass.
        lastFrameCharacterIndex[p] = player ? player->innerPlayableIndex - 1 : -1;
        currentAltMovesPlayable[p] = -1;
    }
    // Offline, old choices are dropped and the looks kept. The controller is assigned afresh only
    // with one player at most, so a group that already joined keeps its slots.
    if (online::IsOffline()) {
        reset_players_keeping_palettes();
        if (online::get_assigned_player_count() <= 1) {
            online::unasign_all_local_controllers();
            online::master_assign_local_controller_to_first_player(controllerId);
        }
    } else if (online::IsHost()) {
        // A host withdraws the choices alone; the rest of each player's state stays.
        for (PlayerState_s& player : state().playerArray) player.innerPlayableIndex = 0;
    }
    // The count has to be known before the entries are built, and the character entries must come
    // first so that entry id and character index are the same number.
    characterCount = cs::playable_count();
    build_character_entries();
    build_move_entries();
    // Without a configuration friendly fire starts on.
    if (online::IsMaster()) state().friendlyFireEnabled = config ? config->defaultFriendlyFire : true;
    // A client in a newly opened session is moved to a free character. In a continuing session it
    // keeps its cursor and just asks for its palette to be checked against the others.
    if (online::IsClient()) {
        const auto* menu = current_selection_menu();
        if (menu && !menu->continuingOnlineSession)
            assign_free_character(online::get_main_local_player_player_id());
        else if (auto user = online::get_user_data(online::get_main_local_player_player_id()))
            user->menuEvent = MenuEvent::paletteValidate;
    }
    if (demoConfig.forceOffline2p || demoConfig.forceOffline4p) assign_controller_to_new_local_player(1);
    if (demoConfig.forceOffline4p) {
        assign_controller_to_new_local_player(2);
        assign_controller_to_new_local_player(3);
    }
    // Taken at the end so that choices already present do not count as changes, and sound, on a
    // client's first tick.
    set_previous_values();
}

void CharacterSelectionScreen::set_global_state_menu()
{
    // The menu state belongs to the master; on a client this does nothing and the received state
    // stands.
    if (!online::IsMaster()) return;
    state().set_SessionMode(online::SessionModeEnum::menu);
    auto menu = std::make_shared<CharacterSelectionMenu>();
    // The unlocks are copied into the menu because cs::is_character_unlocked reads them from there
    // on every machine. Without a save game the menu keeps its default values.
    if (saveGame) {
        menu->nextUnlockablePackId = saveGame->nextUnlockablePackId;
        menu->tovinIsUnlocked = saveGame->didShowTovinUnlocked;
        menu->pibIsUnlocked = saveGame->pibUnlocked;
    }
    // A fresh array of false values means that nobody has confirmed their moves yet.
    menu->alternateMoveConfirmed = Array<bool>(online::maxPlayerCount);
    menu->continuingOnlineSession = !offlineWhenScreenWasCreated;
    state().set_MenuAndIncMenuId(std::move(menu));
}

// Snapshot for the next tick's comparison in play_client_sounds, so it has to run after the
// sounds.
void CharacterSelectionScreen::set_previous_values()
{
    previousFriendlyFireEnabled = state().friendlyFireEnabled;
    for (int32_t p = 0; p < 4; ++p) {
        const PlayerState_s* player = player_state(p);
        previousCharacterIsSelected[p] = player && player->innerPlayableIndex - 1 >= 0;
        previousAltMovesMenuOpen[p] = is_in_alt_move_menu(p);
    }
}

// An entry is added even when a character is missing, because skipping one would shift the ids of
// those after it.
void CharacterSelectionScreen::build_character_entries()
{
    for (int32_t i = 0; i < characterCount; ++i) {
        const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(i);
        const std::shared_ptr<CharacterData> data = character ? character_data(*character) : nullptr;
        const String text = data ? main_::get_string(data->displayName) : String("");
        auto condition = std::make_shared<GameCondition::Constant>(cs::is_character_unlocked(i), String());
        // The action is empty because the choice is made by on_menu_event, not by the entry.
        MenuEntry& entry = add_menu_entry(text, character ? character->menuId : 0, std::move(condition), [](int32_t) {});
        if (!character) continue;
        entry.menuLeftId = character->menuLeftId;
        entry.menuRightId = character->menuRightId;
        entry.menuUpId = character->menuUpId;
        entry.menuDownId = character->menuDownId;
    }
}

// Appends five checkboxes for each of four players after the characters. With 20 characters player
// 0 owns entries 20 to 24 and player 1 owns 25 to 29.
void CharacterSelectionScreen::build_move_entries()
{
    const auto& globals = root_content_loaded() ? main_::get_Globals() : nullptr;
    for (int32_t p = 0; p < 4; ++p) {
        subMenuFirstId[p] = entry_count();
        boundUserData[p] = online::get_user_data(p);
        // A slot without user data gets a stand-alone object so that its checkboxes have something
        // to write to. boundUserData stays null, so the real data is linked as soon as it appears.
        const std::shared_ptr<PlayerUserData> user = boundUserData[p] ? boundUserData[p] : std::make_shared<PlayerUserData>();
        for (int32_t k = 0; k < cs::moveKindCount; ++k) {
            // The entries begin with submenu -1; init_alt_move_entries gives them their real one
            // once a character is chosen.
            auto& entry = add_menu_entry_checkbox(set_up::table_text(String(moveTextKeys[k])), user, moveFieldNames[k], -1);
            entry.userData = std::make_shared<String>(
                cs::move_notation(cs::moveKinds[k], user->ctrlOptionLegacyMode, user->ctrlOptionStarMoveButtonActive));
            if (globals) entry.sprite = utils::try_get_or_clamp_index_at(globals->guiMovesMiniArray, k);
        }
        // The first and last entry are linked to each other, so the cursor wraps within the
        // player's own five.
        entry_at(subMenuFirstId[p])->menuUpId = subMenuFirstId[p] + cs::moveKindCount - 1;
        entry_at(subMenuFirstId[p] + cs::moveKindCount - 1)->menuDownId = subMenuFirstId[p];
    }
}

// ---- cursors and per-player state -------------------------------------------------------------

void CharacterSelectionScreen::set_menu_entry_selected(int32_t id, int32_t playerId)
{
    // The cursor lives in the user data, not in the menu, so each player has one of their own.
    if (auto user = online::get_user_data(playerId)) user->menuEntryId = id;
}

int32_t CharacterSelectionScreen::get_selected_menu_entry_id(int32_t playerId) const
{
    const auto user = online::get_user_data(playerId);
    return user ? user->menuEntryId : 0;
}

bool CharacterSelectionScreen::is_menu_entry_locked(int32_t characterIndex)
{
    return !cs::is_character_unlocked(characterIndex);
}

bool CharacterSelectionScreen::is_current_menu_entry_validated(int32_t playerId) const
{
    const PlayerState_s* player = player_state(playerId);
    return player && player->innerPlayableIndex > 0;
}

bool CharacterSelectionScreen::can_change_menu_entry(int32_t playerId)
{
    return !is_current_menu_entry_validated(playerId);
}

// True from the choice of a character until its moves are confirmed.
bool CharacterSelectionScreen::is_in_alt_move_menu(int32_t playerId) const
{
    if (!is_current_menu_entry_validated(playerId)) return false;
    const auto* menu = current_selection_menu();
    if (!menu) return false;
    const Array<bool>& confirmed = menu->alternateMoveConfirmed;
    // A missing or short array counts as not confirmed, which keeps the player in the panel and
    // blocks the launch.
    return confirmed.is_null() || playerId >= confirmed.Length() || !confirmed[playerId];
}

// Returns the menu's own array, brought to full length first, so callers can index any player id
// and write to it. The current menu must be character selection; on_menu_event checks that before
// calling.
Array<bool>& CharacterSelectionScreen::confirmations() const
{
    Array<bool>& confirmed = current_selection_menu()->alternateMoveConfirmed;
    if (confirmed.is_null()) confirmed = Array<bool>(0);
    if (confirmed.Length() != online::maxPlayerCount) array::resize(confirmed, online::maxPlayerCount);
    return confirmed;
}

int32_t CharacterSelectionScreen::get_selected_palette(int32_t playerId) const
{
    const PlayerState_s* player = player_state(playerId);
    return player ? player->playablePalette : 0;
}

void CharacterSelectionScreen::set_selected_palette(int32_t playerId, int32_t palette)
{
    if (PlayerState_s* player = player_state(playerId)) player->playablePalette = palette;
}

// Gives a cursor that is safe to use as an index, or -1 without characters. With 12 characters a
// cursor of 15 is logged, written back as 11 and returned.
int32_t CharacterSelectionScreen::checked_character(int32_t playerId, PlayerUserData& user) const
{
    if (characterCount == 0) return -1;
    if (user.checked_menu_entry(characterCount) < 0) {
        log_refused(playerId, "character cursor " + std::to_string(user.menuEntryId) + " outside the " +
                                  std::to_string(characterCount) + " characters");
        user.menuEntryId = std::clamp(user.menuEntryId, 0, characterCount - 1);
    }
    return user.menuEntryId;
}

// Several players may share a character that has more than one palette, since validate_palette
// works to keep their looks apart. With a single palette, another player's choice blocks it.
bool CharacterSelectionScreen::menu_entry_can_be_selected(int32_t characterIndex, int32_t playerId)
{
    if (is_current_menu_entry_validated(playerId) || !cs::is_character_unlocked(characterIndex)) return false;
    const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(characterIndex);
    if (!character) return false;
    if (cs::palette_count(*character) > 1) return true;
    for (int32_t other = 0; other < online::maxPlayerCount; ++other) {
        const PlayerState_s* player = player_state(other);
        if (other != playerId && player && player->innerPlayableIndex - 1 == characterIndex) return false;
    }
    return true;
}

// Steps the cursor forward past characters that are locked or under another player's cursor. If
// none is free, the walk takes as many steps as there are characters and a valid cursor ends where
// it began.
void CharacterSelectionScreen::assign_free_character(int32_t playerId)
{
    const auto user = online::get_user_data(playerId);
    if (!user || characterCount == 0) return;
    for (int32_t step = 0; step < characterCount; ++step) {
        bool held = false;
        for (int32_t other = 0; other < online::maxPlayerCount; ++other) {
            const auto otherUser = online::get_user_data(other);
            held = held || (other != playerId && otherUser && otherUser->menuEntryId == user->menuEntryId);
        }
        const MenuEntry* entry = entry_at(user->menuEntryId);
        const bool locked = entry && entry->unlockCondition && entry->IsLocked();
        if (!held && !locked) break;
        // Adding the count before the second remainder brings even a negative cursor into range.
        user->menuEntryId = ((user->menuEntryId + 1) % characterCount + characterCount) % characterCount;
    }
}

void CharacterSelectionScreen::assign_controller_to_new_local_player(int32_t controllerId)
{
    // Must come first, because the player id is then looked up from this controller.
    online::assign_controller_to_new_local_player(controllerId);
    const int32_t playerId = online::get_local_player_id_from_controller_id(controllerId);
    assign_free_character(playerId);
    // Every character held, the cursor rests on one that another player
    // wears: its palette check, as a client's arrival runs it, keeps the
    // two looks apart while the character has a free palette.
    if (const auto user = online::get_user_data(playerId)) user->menuEvent = MenuEvent::paletteValidate;
}

// Moves the player's palette in direction dir to one that nobody else on the same character has,
// as far as free_palette can find one.
void CharacterSelectionScreen::validate_palette(int32_t playerId, int32_t dir)
{
    const auto user = online::get_user_data(playerId);
    PlayerState_s* player = player_state(playerId);
    if (!user || !player) return;
    const int32_t c = checked_character(playerId, *user);
    const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(c);
    // Without a character the count is 1, which makes free_palette return 0.
    const int32_t count = character ? cs::palette_count(*character) : 1;
    std::array<int32_t, 4> others{};
    size_t otherCount = 0;
    const int32_t players = std::min(online::get_player_count(false), online::maxPlayerCount);
    for (int32_t other = 0; other < players; ++other) {
        const auto otherUser = online::get_user_data(other);
        const PlayerState_s* otherPlayer = player_state(other);
        // Another player's cursor on the character is enough to reserve a palette; they need not
        // have chosen yet.
        if (other != playerId && otherUser && otherPlayer && otherUser->menuEntryId == c)
            others[otherCount++] = otherPlayer->playablePalette;
    }
    player->playablePalette = cs::free_palette(player->playablePalette, dir, count, std::span(others.data(), otherCount));
}

// ---- one tick ---------------------------------------------------------------------------------

void CharacterSelectionScreen::handle_input()
{
    // Presses are ignored until the counter reaches inputDelayTicks, while the upkeep of the
    // shared state runs from the first tick.
    updateCounter += 1;
    if (!state().currentMenu) set_global_state_menu();
    update_player_user_data_links();
    // A press that was used up here ends the tick, so the same press cannot also act in the menu.
    if (handle_first_presses()) return;
    // A slot without a controller is cleared by the master, so a player who left no longer holds a
    // character.
    if (online::IsMaster())
        for (int32_t p = 0; p < online::maxPlayerCount; ++p)
            if (!has_controller(p))
                if (PlayerState_s* player = player_state(p)) *player = PlayerState_s{};
    if (updateCounter >= inputDelayTicks) {
        const std::shared_ptr<GameScreen> self = shared_from_this();  // kept should it leave the stack
        MenuScreen::handle_input();
        // The menu may have launched the game, left or opened another screen; the second round of
        // presses must then not run on this one.
        if (get_ScreenManager().TopScreen().get() != this) return;
        handle_second_presses();
    }
    // Compares with the snapshot of the last tick, so it must come before the snapshot is renewed.
    play_client_sounds();
    set_previous_values();
}

// A slot's user data can be replaced by another object when players join or leave. The checkboxes
// are then pointed at the new one, or they would go on writing to the old.
void CharacterSelectionScreen::update_player_user_data_links()
{
    for (int32_t p = 0; p < 4; ++p) {
        const std::shared_ptr<PlayerUserData> user = online::get_user_data(p);
        if (!user || user == boundUserData[p]) continue;
        boundUserData[p] = user;
        for (int32_t k = 0; k < cs::moveKindCount; ++k)
            if (auto* entry = dynamic_cast<SelectorMenuEntry<bool>*>(entry_at(subMenuFirstId[p] + k)))
                entry->objectToSet = box(user);
    }
}

// Returns true when a press was consumed and the tick should end.
bool CharacterSelectionScreen::handle_first_presses()
{
    if (updateCounter < inputDelayTicks) return false;
    if (online::can_invite() && is_just_pressed(ActionEnum::option1)) {
        platform::start_friend_invite();
        return true;
    }
    for (int32_t c = 0; c < 5; ++c) {
        // Select on a controller without a player makes a new player; returning at once keeps that
        // select from also choosing a character.
        if (input::is_just_pressed(c, ActionEnum::select) && online::can_assign_controller_to_new_local_player() &&
            !online::is_local_controller_to_master_assigned(c)) {
            assign_controller_to_new_local_player(c);
            return true;
        }
    }
    if (online::IsMaster() && online::is_multiplayer() && input::is_just_pressed_on_any_controller(ActionEnum::option2)) {
        const bool on = !state().friendlyFireEnabled;
        state().friendlyFireEnabled = on;
        // The setting becomes the default for later visits and is written to disk with the
        // configuration on launch or cancel.
        if (config) config->defaultFriendlyFire = on;
        audio::post_event(on ? "menu_option_change_left" : "menu_option_change_right");
    }
    drop_out_players();
    return false;
}

// Offline, removes local players who back out or lose their controller. The main controller's
// player is passed over; handle_back deals with that one.
void CharacterSelectionScreen::drop_out_players()
{
    if (!online::IsOffline() || demoConfig.forceOffline2p || demoConfig.forceOffline4p) return;
    const int32_t mainController = online::get_main_local_player_controller_id();
    for (int32_t p = 0; p < online::maxPlayerCount; ++p) {
        const auto slot = online::get_player_slot(p, false);
        if (!slot || !slot->IsAssigned() || !online::is_local(*slot) || slot->ControllerId() == mainController) continue;
        const int32_t controller = slot->ControllerId();
        // Cancel drops a player out just while browsing, since after a choice it withdraws the
        // choice. A lost controller drops the player in either state.
        const bool leaves = (!is_current_menu_entry_validated(p) && input::is_just_pressed(controller, ActionEnum::cancel)) ||
                            !input::is_controller_connected(controller);
        if (!leaves) continue;
        Array<PlayerState_s>& players = state().playerArray;
        // Later players move down one place with their state and cursor. When player 1 leaves,
        // player 2 becomes 1 and player 3 becomes 2.
        for (int32_t q = p; q < online::maxPlayerCount - 1; ++q) {
            if (q + 1 < players.Length()) players[q] = players[q + 1];
            const auto user = online::get_user_data(q);
            const auto next = online::get_user_data(q + 1);
            if (user && next) user->menuEntryId = next->menuEntryId;
        }
        // After the shift the last place still holds a copy of the player before it, so it is
        // cleared.
        if (PlayerState_s* last = player_state(online::maxPlayerCount - 1)) *last = PlayerState_s{};
        online::unassign_local_controller(controller);
        --p;  // the next player now sits in this slot
    }
}

// Runs after the base menu, so a choice already recorded by then leads to the panel instead of
// browsing. A player who has confirmed gets neither.
void CharacterSelectionScreen::handle_second_presses()
{
    for (int32_t c = 0; c < 5; ++c) {
        const int32_t p = std::max(online::get_local_player_id_from_controller_id(c), 0);
        const auto user = online::get_user_data(p);
        if (!user) continue;
        if (!is_current_menu_entry_validated(p))
            browse(c, p, *user);
        else if (is_in_alt_move_menu(p))
            move_in_panel(c, p, *user);
    }
    handle_back();
}

void CharacterSelectionScreen::browse(int32_t controllerId, int32_t playerId, PlayerUserData& user)
{
    int32_t& last = lastFrameCharacterIndex[playerId];
    // Moving to another character asks for palette 0 again. menuEvent holds a single event, so a
    // tab press in the same tick below replaces this request.
    if (user.menuEntryId != last && last != -1) user.menuEvent = MenuEvent::paletteReset;
    last = user.menuEntryId;
    const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(user.menuEntryId);
    if (!character || cs::palette_count(*character) <= 1) return;
    if (input::is_just_pressed(controllerId, ActionEnum::tabRight)) {
        user.menuEvent = MenuEvent::paletteUp;
        audio::post_event("menu_option_change_left");
    }
    if (input::is_just_pressed(controllerId, ActionEnum::tabLeft)) {
        user.menuEvent = MenuEvent::paletteDown;
        audio::post_event("menu_option_change_right");
    }
}

// Moves the player's cursor within their five entries and switches the move under it. The cursor
// is kept in moveEntryId, apart from the character cursor.
void CharacterSelectionScreen::move_in_panel(int32_t controllerId, int32_t playerId, PlayerUserData& user)
{
    const int32_t first = subMenuFirstId[playerId];
    const int32_t lastEntry = first + cs::moveKindCount - 1;
    const auto locked = [this](int32_t id) {
        const MenuEntry* entry = entry_at(id);
        return entry && entry->unlockCondition && entry->IsLocked();
    };
    const auto walk = [&](int32_t from, bool up) {
        // Within the player's own five entries; locked ones passed over, at
        // most maxMovePanelSteps steps (all locked: the last reached stays).
        int32_t position = from;
        for (int32_t step = 0; step < maxMovePanelSteps; ++step) {
            const MenuEntry* entry = entry_at(position);
            const int32_t neighbour = entry ? (up ? entry->menuUpId : entry->menuDownId) : -1;
            // A linked neighbour wins over the adjacent id. With entries 20 to 24, going up from
            // 20 follows its link to 24, and going down from 21 simply gives 22.
            position = neighbour >= 0 ? neighbour : position + (up ? -1 : 1);
            if (position < first) position = lastEntry;
            if (position > lastEntry) position = first;
            if (!locked(position)) break;
        }
        return position;
    };
    // A cursor below the range is lifted to the first entry without a log; one above it is logged
    // and also set to the first.
    int32_t cur = std::max(user.moveEntryId, first);
    if (cur > lastEntry) {
        log_refused(playerId, "move cursor " + std::to_string(user.moveEntryId) + " outside the player's entries");
        cur = first;
    }
    int32_t position = cur;
    // A cursor resting on a locked entry walks down without any press, which carries it to the
    // first move that can be used.
    if (is_repeat_pressed(controllerId, ActionEnum::menuUp))
        position = walk(cur, true);
    else if (is_repeat_pressed(controllerId, ActionEnum::menuDown) || locked(cur))
        position = walk(cur, false);
    // Silent when a stale cursor was just corrected, since position then equals cur.
    if (position != user.moveEntryId && position != cur) play_menu_feedback(&GlobalAssetsData::menuChange);
    user.moveEntryId = position;
    if (input::is_just_pressed(controllerId, ActionEnum::menuLeft) || input::is_just_pressed(controllerId, ActionEnum::menuRight)) {
        // The value has two states, so left and right both switch it and differ in sound alone. A
        // locked entry stays as it is.
        if (auto* entry = dynamic_cast<SelectorMenuEntry<bool>*>(entry_at(position)); entry && !locked(position)) {
            audio::post_event(input::is_just_pressed(controllerId, ActionEnum::menuLeft) ? "menu_option_change_left"
                                                                                        : "menu_option_change_right");
            // Writes through the entry to the player's user data; the save game gets it later, in
            // the select or cancel hook.
            entry->set_Value(!entry->Value());
        }
    }
}

void CharacterSelectionScreen::handle_back()
{
    const int32_t mainController = online::get_main_local_player_controller_id();
    // The lobby can be opened by the main player's controller alone.
    if (is_just_pressed(ActionEnum::option1) && mainController >= 0 &&
        input::is_just_pressed(mainController, ActionEnum::option1) && can_create_lobby()) {
        if (platform::online_service_is_connected())
            add_screen(std::make_shared<LobbyCreateScreen>());
        else
            add_message_box_screen(main_::get_string(String("JOIN_NO_ONLINE")));
        return;
    }
    // In demo mode the screen cannot be left backwards.
    if (root_content_loaded() && main_::get_MetaGameConfig()->demoMode) return;
    // While the main player holds a choice, cancel serves to withdraw it and not to leave.
    if (is_current_menu_entry_validated(online::get_main_local_player_player_id())) return;
    bool back = mainController >= 0 && input::is_just_pressed(mainController, ActionEnum::cancel);
    // With the main controller unplugged, a connected controller that has no player may go back in
    // its place, so the screen can still be left.
    if (mainController >= 0 && !input::is_controller_connected(mainController))
        for (int32_t c = 0; c < 5 && !back; ++c)
            back = input::is_controller_connected(c) && !online::is_local_controller_to_master_assigned(c) &&
                   input::is_just_pressed(c, ActionEnum::cancel);
    if (!back) return;
    // Going back would end a session for a client, or for a host whose session began on this
    // screen, so they are asked first. Others leave at once.
    if (online::IsClient() || (online::IsHost() && offlineWhenScreenWasCreated)) {
        add_message_box_screen(main_::get_string(String("QUIT_ONLINE_SESSION_PROMPT")),
                               [] { reset_game(true, true, false, false); }, MessageBoxButtonsEnum::yesNo);
        return;
    }
    on_cancel();
}

// The master plays these sounds where it changes the state. A client sees just the result, so it
// compares the state with last tick's snapshot and sounds on the change.
void CharacterSelectionScreen::play_client_sounds()
{
    if (!online::IsClient()) return;
    if (state().friendlyFireEnabled != previousFriendlyFireEnabled)
        audio::post_event(state().friendlyFireEnabled ? "menu_option_change_left" : "menu_option_change_right");
    const auto* menu = current_selection_menu();
    for (int32_t p = 0; p < 4; ++p) {
        const PlayerState_s* player = player_state(p);
        const bool selected = player && player->innerPlayableIndex - 1 >= 0;
        // Sounds on the tick the choice appears, not while it lasts.
        if (selected && !previousCharacterIsSelected[p])
            if (const auto character = cs::playable_at(player->innerPlayableIndex - 1))
                audio::post_event("gui_character_select_" + lower_name(*character));
        const bool confirmed = menu && !menu->alternateMoveConfirmed.is_null() && p < menu->alternateMoveConfirmed.Length() &&
                               menu->alternateMoveConfirmed[p];
        // The panel also closes when a choice is withdrawn, so the confirmation is required too.
        if (previousAltMovesMenuOpen[p] && !is_in_alt_move_menu(p) && confirmed) play_menu_feedback(&GlobalAssetsData::menuSelect);
    }
}

// ---- the master's handling of menu events ------------------------------------------------------

void CharacterSelectionScreen::on_menu_event(int32_t playerId, PlayerUserData::MenuEventEnum event)
{
    // Events are dropped when the shared menu is another one or the slot has no controller.
    if (!current_selection_menu() || !has_controller(playerId)) return;
    const auto user = online::get_user_data(playerId);
    PlayerState_s* player = player_state(playerId);
    if (!user || !player) return;
    // The cursor comes from the player's user data, so it is checked before it is used as an
    // index.
    const int32_t c = checked_character(playerId, *user);
    switch (event) {
    // One button serves three stages in turn: the first select takes the character, the next
    // confirms the moves, and one after that tries to launch.
    case MenuEvent::select: {
        Array<bool>& confirmed = confirmations();
        if (c >= 0 && menu_entry_can_be_selected(c, playerId)) {
            const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(c);
            const int32_t count = cs::palette_count(*character);
            // The palette may not fit this character: with three palettes, 5 is logged and becomes
            // 2.
            if (player->playablePalette < 0 || player->playablePalette >= count) {
                log_refused(playerId, "palette " + std::to_string(player->playablePalette) + " outside the character's " +
                                          std::to_string(count));
                player->playablePalette = std::clamp(player->playablePalette, 0, count - 1);
            }
            assign_character_and_init(playerId, c, player->playablePalette);
            audio::post_event("gui_character_select_" + lower_name(*character));
            // With no alternate move available the player counts as confirmed at once and skips
            // the panel.
            confirmed[playerId] = !cs::is_any_alt_move_available(c, user->altMovesProgressionForCurrentCharacter);
        } else if (!confirmed[playerId]) {
            confirmed[playerId] = true;
            play_menu_feedback(&GlobalAssetsData::menuSelect);
        } else {
            try_launch(playerId);
        }
        break;
    }
    case MenuEvent::cancel:
        // The palette is left alone, so the player goes back to browsing in the same look.
        if (player->innerPlayableIndex > 0) player->innerPlayableIndex = 0;
        break;
    case MenuEvent::paletteUp:
        // The step is taken first and the check then continues the same way. With three palettes,
        // 2 goes to 3, wraps to 0, and moves on to 1 if 0 is held.
        player->playablePalette += 1;
        validate_palette(playerId, 1);
        break;
    case MenuEvent::paletteDown:
        // Going down from 0 gives -1, which the check wraps to the last palette.
        player->playablePalette -= 1;
        validate_palette(playerId, -1);
        break;
    case MenuEvent::paletteReset:
        player->playablePalette = 0;
        validate_palette(playerId, 1);
        break;
    case MenuEvent::paletteValidate:
        validate_palette(playerId, 1);
        break;
    case MenuEvent::none:
        break;
    }
}

// Copies each player's chosen moves into the shared state the game is started with. A flag is
// accepted only if the move exists and the player's points reach it, whatever the user data says.
void CharacterSelectionScreen::update_playerstates_with_alt_moves()
{
    for (int32_t p = 0; p < online::maxPlayerCount; ++p) {
        PlayerState_s* player = player_state(p);
        const auto user = online::get_user_data(p);
        // Slots without a controller or a chosen character keep their flags untouched.
        if (!has_controller(p) || !player || !user || player->innerPlayableIndex <= 0) continue;
        const std::shared_ptr<cs::PlayableCharacter> character = cs::playable_at(player->innerPlayableIndex - 1);
        for (int32_t k = 0; k < cs::moveKindCount; ++k) {
            const bool available = character && cs::is_alt_move_available(user->altMovesProgressionForCurrentCharacter,
                                                                           character->get_alternate_move(cs::moveKinds[k]));
            if (move_flag(*user, k) && !available)
                log_refused(p, "alternate move " + std::to_string(k) + " chosen without being available");
            move_flag(*player, k) = move_flag(*user, k) && available;
        }
    }
}

// Every player needs a controller, a chosen character and confirmed moves. Versus also needs two
// players, so one ready player can start other modes but not this one.
bool CharacterSelectionScreen::game_can_be_launched() const
{
    if (online::IsClient()) return false;
    const int32_t players = std::min(online::get_player_count(false), online::maxPlayerCount);
    int32_t chosen = 0;
    for (int32_t i = 0; i < players; ++i) {
        if (!has_controller(i) || is_in_alt_move_menu(i)) return false;
        if (is_current_menu_entry_validated(i)) ++chosen;
    }
    if (chosen != players) return false;
    return !state().IsVersus() || players >= 2;
}

// Settles moves and teams, then starts the game if everyone is ready and the select came from a
// player on this machine. The select of a remote player still updates the moves.
void CharacterSelectionScreen::try_launch(int32_t playerId)
{
    update_playerstates_with_alt_moves();
    const int32_t players = std::min(online::get_player_count(false), online::maxPlayerCount);
    auto* versus = dynamic_cast<GameMode::Versus*>(state().gameMode.get());
    if (versus && game_can_be_launched()) {
        // Without teams yet, four players are split 1, 1, 2, 2 and other counts get a team each.
        // An existing array is kept for three or four players and reset to separate teams for two
        // or fewer.
        if (versus->teamArray.is_null())
            versus->teamArray = players == 4 ? Array<int32_t>{1, 1, 2, 2} : Array<int32_t>{0, 1, 2, 3};
        else if (players <= 2)
            versus->teamArray = Array<int32_t>{0, 1, 2, 3};
    }
    const auto slot = slot_of(playerId);
    if (!game_can_be_launched() || !slot || !online::is_local(*slot)) return;
    audio::post_event("hit_ultra_finish");
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    ScreenManager& stack = get_ScreenManager();
    // Walks a copy of the list, since removing a screen changes the original.
    for (const std::shared_ptr<GameScreen>& screen : std::vector<std::shared_ptr<GameScreen>>(stack.screenList))
        if (dynamic_cast<StorySaveSlotScreen*>(screen.get())) stack.remove_screen(screen);
    // With three or more players in versus, the team screen opens on top and this method stops,
    // leaving this screen in the stack and the lobby as it is.
    if (versus && players >= 3 && !(root_content_loaded() && main_::get_MetaGameConfig()->demoMode)) {
        auto teams = std::make_shared<VersusAssignTeamScreen>();
        teams->isPopup = true;
        stack.add_screen(teams);
        teams->update_gui();
        return;
    }
    // A host playing with local players alone quits the lobby; with a remote player among them the
    // lobby is closed instead.
    if (online::IsHost()) {
        bool allLocal = true;
        for (int32_t i = 0; i < players; ++i)
            if (const auto other = slot_of(i)) allLocal = allLocal && online::is_local(*other);
        if (allLocal)
            online::quit_lobby();
        else
            online::close_host_lobby();
    }
    if (config) platform::save_config(box(config));
    // This screen leaves the stack before the mode is asked to start; self keeps the object alive
    // until the method returns.
    stack.remove_screen(self);
    if (state().gameMode) state().gameMode->request_start();
}

bool CharacterSelectionScreen::can_create_lobby()
{
    if (main_::get_NoOnline() || !root_content_loaded() || !main_::get_MetaGameConfig()->onlineEnabled) return false;
    if (!online::can_create_lobby()) return false;
    // Free training is excluded even when lobbies are otherwise possible.
    return !(online::GlobalState()->gameMode && online::GlobalState()->gameMode->get_IsFreeTraining());
}

// ---- leaving, and the framework's questions --------------------------------------------------

bool CharacterSelectionScreen::validate_select_menu_event(int32_t controllerId)
{
    const int32_t p = online::get_local_player_id_from_controller_id(controllerId);
    const auto user = online::get_user_data(p);
    // The hook returns true on each path, so it never blocks the select; it just moves data
    // between save game and user data.
    if (!user || !saveGame || controllerId < 0 || controllerId >= 5) return true;
    const int32_t c = user->menuEntryId;
    if (c < 0 || c >= characterCount) return true;
    // The character is about to be chosen, so its points and saved moves are loaded now.
    // on_menu_event reads those points to decide whether the panel opens.
    if (menu_entry_can_be_selected(c, p)) {
        user->altMovesProgressionForCurrentCharacter = saveGame->get_alternative_moves_progression(c);
        for (int32_t k = 0; k < cs::moveKindCount; ++k)
            move_flag(*user, k) = saveGame->get_alternative_move_selection(controllerId, c, cs::moveKinds[k]);
        // The move cursor starts on the player's own first entry, 25 for player 1 when there are
        // 20 characters.
        user->moveEntryId = subMenuFirstId[std::clamp(p, 0, 3)];
    } else if (is_in_alt_move_menu(p)) {
        // This select confirms the panel, so the moves are stored per controller and character.
        for (int32_t k = 0; k < cs::moveKindCount; ++k)
            saveGame->set_alternative_move_selection(controllerId, c, cs::moveKinds[k], move_flag(*user, k));
        save_save_game();
    }
    return true;
}

// Backing out of a chosen character saves its moves as well, so changes made in the panel are
// kept. It does not block the cancel.
bool CharacterSelectionScreen::validate_cancel_menu_event(int32_t controllerId)
{
    const int32_t p = online::get_local_player_id_from_controller_id(controllerId);
    const auto user = online::get_user_data(p);
    if (!user || !saveGame || controllerId < 0 || controllerId >= 5 || !is_current_menu_entry_validated(p)) return true;
    // The cursor cannot move while a character is chosen, so it still points at that character.
    const int32_t c = user->menuEntryId;
    if (c < 0 || c >= characterCount) return true;
    for (int32_t k = 0; k < cs::moveKindCount; ++k)
        saveGame->set_alternative_move_selection(controllerId, c, cs::moveKinds[k], move_flag(*user, k));
    save_save_game();
    return true;
}

void CharacterSelectionScreen::on_cancel()
{
    if (is_survival())
        audio::set_music_manager_state("survival_menu", false, true);
    else
        audio::set_music_manager_state("menu_main", true, true);
    // The master publishes the main menu as the shared state; a client leaves that to the master.
    if (online::IsMaster()) state().set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::MainMenu>());
    MenuScreen::on_cancel();
    // Offline, the choices are dropped on leaving, while the looks stay for the next visit.
    if (online::IsOffline()) reset_players_keeping_palettes();
    if (config) platform::save_config(box(config));
}

bool CharacterSelectionScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    return dynamic_cast<const CharacterSelectionMenu*>(menu.get()) != nullptr;
}

}  // namespace program

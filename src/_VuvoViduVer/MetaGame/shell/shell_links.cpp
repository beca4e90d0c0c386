/*
 * Carries the shell's calls to the online session, input, sound, store and view layers through one
 * replaceable object, which shell() hands out. Many methods forward a single call; the others join
 * several layers, as when an online reset goes through reset_game and then puts a message box on
 * the stack in use. The menu hand-shake rests on shared state: set_local_menu_finished stamps the
 * current menuId into the local players' records, and all_players_finished_menu compares every
 * assigned slot with it. Session, mode and game state are looked up afresh on each call, so
 * nothing here caches them between ticks.
 */
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "core/composite_format.h"
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/xna_host.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "schema/main_root_content.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/local_players.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/session_seams.h"
#include "platform/rumble.h"
#include "platform/save_files.h"
#include "platform/store_services.h"
#include "render/com_to_meta_game.h"
#include "render/decor_frame.h"
#include "render/game_view_scene.h"

#include <optional>
#include <string>

namespace program {

namespace {

// Built on first use, so shell() already has a base-class object to return before anything is
// installed. It returns the owning pointer by reference so that install_shell_links can replace
// the object.
std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

// What the player is told after an online reset: the reason's text, with
// the display name of the machine that left where the reason names one;
// none for the resets an invitation or a play-together session asks for.
std::optional<String> reset_box_text(const online::ResetGameInfo& reset)
{
    using Reason = online::ResetGameInfo::ReasonEnum;
    const char* key = nullptr;
    bool namesMachine = false;
    switch (reset.Reason()) {
    case Reason::playerLeftAClosedLobby: key = "LOBBY_END_CLIENT_LEFT", namesMachine = true; break;
    case Reason::hostHasLeftTheGame: key = "LOBBY_END_HOST_LEFT", namesMachine = true; break;
    case Reason::disconnectedFromOnlineServices: key = "LOBBY_END_SERVICE_DISCONNECTED"; break;
    case Reason::lobbyConnectionTimeout: key = "LOBBY_END_LOBBY_TIMEOUT"; break;
    case Reason::machineHasTimedout: key = "LOBBY_END_USER_TIMEOUT", namesMachine = true; break;
    case Reason::enteredLobbyFromAcceptedInvite:
    case Reason::enteredHostLobbyFromPlayTogether: return std::nullopt;
    }
    // A reason the switch does not list leaves the key null and ends here, without a box.
    if (!key) return std::nullopt;
    const std::string text = main_::get_string(String(key)).str();
    if (!namesMachine) return String(text);
    const std::string machine = platform::get_machine_display_name(reset.clientThatLeft);
    const FormatArgument argument(machine);
    // When the text cannot be formatted with the one argument, the raw text is shown instead of
    // raising. For example, "{0} has left" with the machine name "PC-2" becomes "PC-2 has left".
    return String(composite_format::try_format(text, std::span(&argument, 1)).value_or(text));
}

}  // namespace

namespace {

// The scene of the game state current on this thread (none: an empty scene).
GameViewScene& session_scene()
{
    // One scene object serves every call and is refreshed from game::state each time, so a
    // reference kept from an earlier call shows the later state too.
    static GameViewScene scene;
    scene.refresh(game::state);
    return scene;
}

}  // namespace

ViewScene* ShellLinks::gameplay_scene()
{
    // Null, not an empty scene, tells draw_gameplay to draw nothing. start_gameplay_view skips
    // this test and also runs without a game state, on an empty scene.
    if (!game::state) return nullptr;
    return &session_scene();
}

void ShellLinks::start_gameplay_view(bool newSession)
{
    com_to_meta_game::start_session(newSession, session_scene());
}

void ShellLinks::draw_gameplay(float elapsedSeconds, float effectElapsedSeconds)
{
    if (ViewScene* scene = gameplay_scene()) com_to_meta_game::draw_gameplay(*scene, elapsedSeconds, effectElapsedSeconds);
}

std::vector<RemoteSlotState> ShellLinks::remote_player_slots() const
{
    std::vector<RemoteSlotState> slots;
    for (int32_t index = 0; index < online::maxPlayerCount; ++index) {
        const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(index);
        // Skipped slots leave no gap, so a position in the result is not a player index: with slot
        // 0 local, slot 2 unassigned and slots 1 and 3 remote, the result holds two entries, for
        // slots 1 and 3.
        if (!slot || !slot->IsAssigned() || online::is_local(*slot)) continue;
        slots.push_back({std::string(slot->DisplayName().view_or_empty()),
                         slot->GameplayStatus() == online::GameplayStatusEnum::pause, slot->NoPacketReceivedDuration()});
    }
    return slots;
}

void ShellLinks::setup_main_render_target()
{
    com_to_meta_game::setup_mainRenderTarget();
}

void ShellLinks::draw_main_render_target_on_back_buffer()
{
    com_to_meta_game::draw_mainRenderTarget_on_backBuffer();
}

void ShellLinks::init_online_services() { platform::init_online_services(); }

void ShellLinks::shutdown_store() { platform::shutdown(); }

// get_ScreenManager chooses between the pause stack and the main-menu stack by this answer, so an
// override also changes where new screens land.
bool ShellLinks::in_gameplay() const
{
    return online::IsInGameSession();
}

int32_t ShellLinks::session_id() const
{
    return online::GlobalState()->SessionId();
}

bool ShellLinks::is_master() const
{
    return online::IsMaster();
}

bool ShellLinks::is_online() const
{
    return online::IsInLobby();
}

void ShellLinks::receive_state_changes()
{
    online::receive_state_changes();
}

bool ShellLinks::handle_online_reset()
{
    // The shared pointer keeps the reset's details alive through reset_game, because the box text
    // is made from them afterwards.
    const std::shared_ptr<online::ResetGameInfo> reset = online::should_reset();
    if (!reset) return false;
    utils::log_write_line("online", "Session reset, reason " + std::to_string(static_cast<int32_t>(reset->Reason())) + " " +
                                        reset->clientThatLeft.ToString(),
                          utils::LogImportanceEnum::info);
    reset_game(true, false, false, false);
    // The box must come after the reset, which empties both stacks and would remove it. The stack
    // is also looked up only now, since the choice depends on whether a session is still running.
    if (const std::optional<String> text = reset_box_text(*reset))
        get_ScreenManager().add_screen(std::make_shared<MessageBoxScreen>(*text, MessageBoxButtonsEnum::ok));
    return true;
}

void ShellLinks::initialize_online()
{
    online::initialize();
}

void ShellLinks::shutdown_online()
{
    online::shutdown();
}

void ShellLinks::set_online4P_enabled(bool enabled)
{
    online::set_online4P_enabled(enabled);
}

bool ShellLinks::is_connecting_to_lobby() const
{
    return online::IsConnecting();
}

bool ShellLinks::is_refreshing_lobby_list() const
{
    return isRefreshingLobbyList;
}

bool ShellLinks::online_paused() const
{
    return online::IsPaused();
}

void ShellLinks::start_pause()
{
    online::start_pause();
    // The screen goes straight onto the pause stack, whatever get_ScreenManager would choose; from
    // here on get_IsPaused is true.
    pauseMenu.add_screen(std::make_shared<PauseMenuScreen>());
}

void ShellLinks::send_inputs_and_update_game_state()
{
    online::send_inputs_and_global_state_changes_and_update_game_state();
}

bool ShellLinks::all_players_finished_menu() const
{
    const auto& state = online::GlobalState();
    // Without a meta-game state there is no menu to wait for, so the caller is not held up.
    if (!state) return true;
    for (int32_t i = 0; i < MetaGameGlobalState::playerCount; ++i) {
        const auto view = online::get_player_slot(i);
        // Unassigned slots do not count, but an assigned slot without user data counts as
        // unfinished. With menuId 7 and two assigned players at 7 and 6, the answer stays false
        // until the second also reaches 7.
        if (view && view->IsAssigned() && (!view->UserData() || view->UserData()->menuIdFinished != state->menuId))
            return false;
    }
    return true;
}

void ShellLinks::set_local_menu_finished()
{
    const auto& state = online::GlobalState();
    if (!state) return;
    // The session sends the local players' records to the others.
    for (int32_t i = 0; i < MetaGameGlobalState::playerCount; ++i) {
        const auto view = online::get_player_slot(i);
        // The id is stored rather than a flag, so nothing needs clearing: once menuId changes, the
        // old value no longer matches and the player counts as unfinished again.
        if (view && online::is_local(*view) && view->UserData()) view->UserData()->menuIdFinished = state->menuId;
    }
}

// Neither argument is used here; follow_host_menu is called without them.
void ShellLinks::follow_host(bool /*wasInGameplay*/, int32_t /*sessionIdAtStart*/)
{
    follow_host_menu();
}

void ShellLinks::reset_game_at_start()
{
    reset_game(false, true, false, false);
}

int32_t ShellLinks::recorded_online_frame_count() const
{
    return get_OnlineFrameList().is_null() ? 0 : get_OnlineFrameList().Count();
}

stat_graphs::OnlineFrameStats ShellLinks::recorded_online_frame(int32_t frame) const
{
    const List<online::OnlineFrame_s> frames = get_OnlineFrameList();
    // A frame outside the list gives zeroed or default statistics instead of an error: with 100
    // recorded frames, 0 to 99 are read and 100 is not.
    if (frames.is_null() || frame < 0 || frame >= frames.Count()) return {};
    const online::OnlineFrame_s& record = frames[frame];
    // The values are matched by position, so their order must follow the fields of
    // OnlineFrameStats. The cast drops any fraction of a millisecond from the ping.
    return {static_cast<int32_t>(online::lockstep().ping_in_ms(record)), record.noInputReceivedDuration, record.sentFrame,
            record.simulationUpdateCount, record.receivedAllInputsFrame, record.displayedFrame, record.targetLatency};
}

void ShellLinks::poll_input(bool windowActive)
{
    input::update(windowActive);
}

void ShellLinks::collect_local_inputs()
{
    online::LocalFrameInputs inputs;
    online::collect_local_inputs(inputs);
    // Writes the record of every player index, not just those of local players, from the set
    // collected above.
    for (int32_t playerId = 0; playerId < online::maxPlayerCount; ++playerId)
        online::set_local_player_inputs(playerId, inputs[static_cast<size_t>(playerId)]);
}

bool ShellLinks::pause_wanted()
{
    // The tests stop at the first that holds, so the later ones are not asked in a tick where the
    // pause action was pressed.
    return input::is_just_pressed_on_any_controller(ActionEnum::pause) || platform::ShouldPause() ||
           online::local_controller_lost();
}

bool ShellLinks::restart_free_training()
{
    const std::shared_ptr<GameMode> mode = online::GlobalState()->gameMode;  // kept while the retry replaces it
    if (!mode || !mode->get_IsFreeTraining() || !input::is_just_pressed_on_any_controller(ActionEnum::changeView))
        return false;
    // Placement goes off before the retry, so that the retry begins with the flag cleared. A
    // free-training mode of another class fails the cast and is simply retried.
    if (auto* training = dynamic_cast<GameMode::Training*>(mode.get())) training->placementMode = false;
    mode->on_retry();
    return true;
}

void ShellLinks::copy_control_options()
{
    online::copy_control_options();
}

void ShellLinks::start_sound_engine()
{
    // The global assets must be loaded by now, since they are dereferenced here.
    audio::initialize(*main_::get_Globals());
}

void ShellLinks::destroy_sound_engine()
{
    audio::destroy();
}

void ShellLinks::handle_music_user_cue(int32_t userCueId) { decor_frame::handle_music_event(userCueId); }

void ShellLinks::post_event(const std::string& eventName)
{
    audio::post_event(eventName);
}

void ShellLinks::update_sound_out_of_game()
{
    audio::set_listener_position(Vec3());
    audio::set_rtpc("ComboIntensity", 0.0f);
    audio::set_event_state("Danger", false);
    // The name is the memory of which weapon state is still on. Clearing it after switching the
    // state off makes later ticks outside a game skip this step.
    if (!audio::playerHoldWeaponEvent.empty()) {
        audio::set_event_state(audio::playerHoldWeaponEvent, false);
        audio::playerHoldWeaponEvent.clear();
    }
}

void ShellLinks::update_audio_and_rumble()
{
    audio::update();
    rumble::update();
}

void ShellLinks::handle_hot_keys(int32_t controllerId)
{
    const std::shared_ptr<Configuration>& settings = program::config;
    // Only the keyboard's turn may act: if each controller id from 0 to 4 were let through, one
    // key press would switch the mode five times.
    if (controllerId != input::keyboardController || !settings || !input::is_switch_full_screen_just_pressed()) return;
    settings->isFullScreen = !settings->isFullScreen;
    // The setting is flipped first, so the saved file and the window both receive the new value.
    platform::save_config(box(settings));
    xna::set_full_screen(settings->isFullScreen);
}

GameDumpKeyEnum ShellLinks::struck_game_dump_key() const
{
    return input::is_create_game_dump_just_pressed() ? GameDumpKeyEnum::dump : GameDumpKeyEnum::none;
}

int32_t ShellLinks::pad_of_local_player(int32_t playerIndex) const
{
    const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(playerIndex);
    // The condition groups as (slot and local), so a missing slot is never dereferenced and gives
    // noController like a remote one.
    return slot && online::is_local(*slot) ? slot->ControllerId() : online::noController;
}

String ShellLinks::get_string(const String& key)
{
    return main_::get_string(key);
}

ShellLinks& shell()
{
    return *installed();
}

EndSessionEnum ShellLinks::end_session() const
{
    const auto game = confirmed_game_state();
    if (!game) return EndSessionEnum::none;
    // The two enumerations share a name but are separate types, so values are mapped by hand;
    // anything but success and gameOver is reported as none.
    switch (game->endSession) {
    case com_to_meta_game::EndSessionEnum::success: return EndSessionEnum::success;
    case com_to_meta_game::EndSessionEnum::gameOver: return EndSessionEnum::gameOver;
    default: return EndSessionEnum::none;
    }
}

void ShellLinks::game_mode_on_game_over()
{
    const auto& state = online::GlobalState();
    if (state && state->gameMode) state->gameMode->request_game_over();
}

void ShellLinks::game_mode_on_next()
{
    const auto& state = online::GlobalState();
    if (state && state->gameMode) state->gameMode->request_next();
}

void ShellLinks::continue_after_loading()
{
    const auto& state = online::GlobalState();
    // A running mode decides what follows the loading; without a state or a mode, the video screen
    // goes onto the main menu's stack.
    if (state && state->gameMode)
        state->gameMode->request_next();
    else
        add_main_menu_screen(std::make_shared<StartGameVideoScreen>());
}

void install_shell_links(std::unique_ptr<ShellLinks> links)
{
    // Refusing null keeps the rule that shell() can always dereference the installed object.
    if (!links) throw ArgumentNullException("links");
    // The assignment destroys the previous object, so a reference obtained earlier from shell()
    // must not be used after this.
    installed() = std::move(links);
}

}  // namespace program

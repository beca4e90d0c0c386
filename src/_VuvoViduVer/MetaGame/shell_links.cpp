/*
 * Forwards the shell's requests to the game, rendering, online, input, audio and rumble modules,
 * mostly one call per method. Callers reach it through shell(), which returns the one installed
 * object; install_shell_links swaps that object for another. Some methods add a rule of their own,
 * such as drawing nothing when no game exists or combining several reasons to pause.
 */
#include "_VuvoViduVer/MetaGame/shell_links.h"

#include "core/exceptions.h"
#include "gameplay/game.h"
#include "persistence/global_assets_data.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/main_root_content.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/local_players.h"
#include "platform/online/player_slots.h"
#include "platform/online/session_seams.h"
#include "platform/rumble.h"
#include "platform/store_services.h"
#include "render/com_to_meta_game.h"
#include "render/game_view_scene.h"

namespace program {

namespace {

// Returns the owning pointer itself by reference, so that install_shell_links can replace what it
// holds. The default object is made on the first call, which frees callers from any start-up order
// between source files.
std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

}  // namespace

// One static scene serves every call and is refreshed from the current game state each time, so a
// pointer kept from an earlier call sees the newer state. Null means there is no game.
ViewScene* ShellLinks::gameplay_scene()
{
    static GameViewScene scene;
    if (!game::state) return nullptr;
    scene.refresh(game::state);
    return &scene;
}

void ShellLinks::draw_gameplay(float elapsedSeconds, float effectElapsedSeconds)
{
    if (ViewScene* scene = gameplay_scene()) com_to_meta_game::draw_gameplay(*scene, elapsedSeconds, effectElapsedSeconds);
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

bool ShellLinks::in_gameplay() const
{
    return online::GlobalState()->SessionMode() == online::SessionModeEnum::gameplay;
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
    return !online::IsOffline();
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

void ShellLinks::poll_input(bool windowActive)
{
    input::update(windowActive);
}

bool ShellLinks::pause_wanted()
{
    // Evaluation stops at the first reason that holds, so the later checks do not run on every
    // call.
    return input::is_just_pressed_on_any_controller(ActionEnum::pause) || platform::ShouldPause() ||
           online::local_controller_lost();
}

void ShellLinks::copy_control_options()
{
    online::copy_control_options();
}

void ShellLinks::start_sound_engine()
{
    // The globals are dereferenced here, so they must be available before the sound engine starts.
    audio::initialize(*main_::get_Globals());
}

void ShellLinks::destroy_sound_engine()
{
    audio::destroy();
}

void ShellLinks::post_event(const std::string& eventName)
{
    audio::post_event(eventName);
}

void ShellLinks::update_sound_out_of_game()
{
    audio::set_listener_position(Vec3());
    audio::set_rtpc("ComboIntensity", 0.0f);
    audio::set_event_state("Danger", false);
    // The event's state is switched off while its name is still known; clearing the name
    // afterwards makes later calls skip this until a new one is set.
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

GameDumpKeyEnum ShellLinks::struck_game_dump_key() const
{
    return input::is_create_game_dump_just_pressed() ? GameDumpKeyEnum::dump : GameDumpKeyEnum::none;
}

int32_t ShellLinks::pad_of_local_player(int32_t playerIndex) const
{
    const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(playerIndex);
    // The slot is tested before is_local dereferences it; a missing slot and a remote player both
    // give noController.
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

void install_shell_links(std::unique_ptr<ShellLinks> links)
{
    // Refusing null keeps the dereference in shell() valid.
    if (!links) throw ArgumentNullException("links");
    // The previous object is destroyed here, so references obtained earlier from shell() must not
    // be used afterwards.
    installed() = std::move(links);
}

}  // namespace program

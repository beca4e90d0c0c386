/*
 * Moves the program between menus, games and replays by changing the screen stacks, the shared
 * meta-game state, the online session and the gameplay view together. Starting a game or a replay
 * first runs exit_gameplay_session, so the earlier session is wound up before the new one begins.
 * In those steps and in assign_character_and_init only the master writes the shared state, while
 * every machine starts its own view. reset_game is the wider step: it replaces the state and
 * rebuilds the main menu stack.
 */
#include "_VuvoViduVer/MetaGame/shell/program_session.h"

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/replay_saving.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/exceptions.h"
#include "core/random_generator.h"
#include "core/regular_file.h"
#include "persistence/background_loading.h"
#include "persistence/serialization_entry_points.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/save_files.h"
#include "sound_engine/wwise.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

#include <cstring>

namespace program {

namespace {

// Every machine starts the gameplay view with the current game mode's wish
// for the life bars (a mode-less state animates them, as the base mode does).
void start_gameplay_view()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    const bool animateLifeBars = !state || !state->gameMode || state->gameMode->ShouldAnimateLifeBarAtStart();
    shell().start_gameplay_view(animateLifeBars);
    gameplayShown = false;
}

}  // namespace

std::function<int32_t()> gameSeedSource = system_tick_count;

void start_gameplay_session()
{
    // Must come first: on the master it sets the session mode to menu, which after the start would
    // put the new session back into the menu.
    exit_gameplay_session(true);
    if (online::IsMaster()) {
        const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
        // The seed goes into the state before the master starts the session below, so that the new
        // game does not begin with the previous one's seed.
        state->randomSeed = gameSeedSource();
        state->set_MenuAndIncMenuId(nullptr);
        online::master_start_gameplay_session();
    }
    start_gameplay_view();
}

void exit_gameplay_session(bool notifyMainMenu)
{
    save_replay(false);
    pauseMenu.remove_all_screens();
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    if (online::IsMaster()) online::GlobalState()->set_SessionMode(online::SessionModeEnum::menu);
    audio::post_event("end_decor");
    Wwise::unregister_inactive_game_objects();
    // TopScreen needs a screen, hence the test for an empty stack.
    if (notifyMainMenu && !mainMenu.IsEmpty()) mainMenu.TopScreen()->on_regain_focus();
}

void reset_game(bool goToMainMenu, bool quitLobby, bool reloadSaveAndConfig, bool goToTitle)
{
    if (quitLobby) online::quit_lobby_and_reset(nullptr);
    demoConfig.demoResetTimer = 0;
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    asset_cache::active_wait_interrupt_background_loading();
    mainMenu.remove_all_screens();
    pauseMenu.remove_all_screens();
    online::end_pause();
    audio::post_event("end_decor");
    if (reloadSaveAndConfig) {
        // Code that kept one of the old pointers goes on seeing the old data; only readers of
        // saveGame and config get the new objects.
        saveGame = std::make_shared<SaveGame>();
        config = std::make_shared<Configuration>();
        platform::initial_load_config_and_optionaly_save(box(saveGame), box(config));
    }
    auto state = std::make_shared<MetaGameGlobalState>();
    // The mode is set before the state is published, so no reader of the global state meets it
    // without one. The move leaves the local pointer empty.
    state->set_SessionMode(online::SessionModeEnum::menu);
    online::set_GlobalState(std::move(state));
    // The title wins over the main menu: with goToMainMenu and goToTitle both true, TitleScreen is
    // shown. With neither of them and no reload, the start video plays.
    if (reloadSaveAndConfig || goToTitle)
        add_main_menu_screen(std::make_shared<TitleScreen>());
    else if (goToMainMenu)
        add_main_menu_screen(std::make_shared<MainMenuScreen>());
    else
        add_main_menu_screen(std::make_shared<StartGameVideoScreen>());
}

void assign_character_and_init(int32_t playerId, int32_t playableIndex, int32_t palette)
{
    // On other machines the call does nothing, even with bad arguments, as the range checks come
    // after this.
    if (!online::IsMaster()) return;
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    if (playerId < 0 || playerId >= state->playerArray.Length()) throw IndexOutOfRangeException();
    const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
    if (playableIndex < 0 || playableIndex >= playables.Length() || !playables[playableIndex]) throw IndexOutOfRangeException();
    PlayerState_s entry{};
    // Stored one higher than the array index: playable 0 is written as 1, so this method never
    // writes 0.
    entry.innerPlayableIndex = playableIndex + 1;
    entry.playablePalette = palette;
    entry.continues = state->ContinueCount();
    const std::shared_ptr<CharacterData> character = playables[playableIndex]->characterRef.get_strict();
    // A missing character gives a default life, and a missing game mode or difficulty gives no
    // star moves, instead of an error.
    entry.life = character ? character->maxLife : Fix();
    const std::shared_ptr<DifficultySettings> difficulty = state->gameMode ? state->gameMode->get_difficulty_settings() : nullptr;
    entry.starCount = difficulty ? difficulty->starMoveCount : 0;
    // The entry is written whole and last, so an exception above leaves the player as before, and
    // nothing of the previous entry survives a success.
    state->playerArray[playerId] = entry;
}

void add_main_menu_screen(std::shared_ptr<GameScreen> screen)
{
    mainMenu.add_screen(std::move(screen));
}

void pop_screen()
{
    mainMenu.pop_screen();
}

float get_CurrentMenuMainAnimationCursor()
{
    const ScreenManager& stack = get_ScreenManager();
    return stack.IsEmpty() ? 0 : stack.TopScreen()->get_main_animation_cursor();
}

List<online::OnlineFrame_s> get_OnlineFrameList()
{
    const std::shared_ptr<online::ReplayData> replay = online::CurrentOrLastReplay();
    // Without a replay the caller gets a default List, which was not created with make, so it must
    // be ready for a missing list and not just an empty one.
    return replay ? replay->onlineFrameList : List<online::OnlineFrame_s>();
}

bool get_ShouldSaveReplays()
{
    return config && config->saveReplays;
}

void start_replay(const std::string& path)
{
    std::shared_ptr<online::ReplayData> replay;
    // A missing file or folder keeps its own exception type, so a caller can tell it from a file
    // that exists but does not read, which becomes a FormatException naming the path.
    try {
        const std::string bytes = utils::read_regular_file(path, online::maxReplayFileBytes);
        Array<uint8_t> record(static_cast<int32_t>(bytes.size()));
        std::memcpy(record.data(), bytes.data(), bytes.size());
        replay = unbox<std::shared_ptr<online::ReplayData>>(
            reflection::bin_deserialize(record, type_of<std::shared_ptr<online::ReplayData>>()));
    } catch (const FileNotFoundException&) {
        throw;
    } catch (const DirectoryNotFoundException&) {
        throw;
    } catch (const std::exception& error) {
        throw FormatException("The replay \"" + path + "\" does not read: " + error.what());
    }
    // The running session is left only once the replay has been read, so a bad file leaves it
    // untouched.
    exit_gameplay_session(true);
    online::start_replay_playback(replay);
    start_gameplay_view();
}

void install_replay_recording_link()
{
    // The replay is looked up at each call, not at installation. Its pointer is fetched once, so
    // the frame count belongs to the same replay; without one the count is 0.
    replayRecordingHandler = [] {
        const std::shared_ptr<online::ReplayData> replay = online::CurrentOrLastReplay();
        return ReplayRecording{replay, replay ? replay->ConfirmedFrameCount(online::slots_with_controller()) : 0,
                               online::IsReplayPlayback()};
    };
}

}  // namespace program

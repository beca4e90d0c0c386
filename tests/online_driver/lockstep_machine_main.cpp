// One machine of an online game, run as its own process over the store the
// environment names (the loopback in tests), stepping the real game state:
// the session makes it through the program's game state link from the
// sample stage of the data folder KEX_DATA_FOLDER names (written by
// kex_make_data_folder), each player on its own playable character, with
// the stage's thirty extra fighters on the floor; or, when the host is told
// "story", from the first level of the folder's story (the root
// configuration's first challenge tier), each player on the root
// configuration's playable character of its slot, with its full life, as
// the story launches it. After every frame the
// machine keeps the state's hash (state_hash). The program's logic tick is
// reduced to its online part, in order: receive state changes, take a reset,
// the local inputs, send and step. The test (platform_tests,
// LockstepProcesses) starts two of them, and a third that plays the saved
// replay back.
//
//   lockstep_machine host   FOLDER FRAMES SEED [GAME]
//                                                writes FOLDER/lobby, then
//                                                FOLDER/host.hashes, host.replay,
//                                                host.stored (the largest frame
//                                                count its input store holds)
//        GAME: "story"; "three" (waits for two clients); "private" (a
//        private lobby); "roomy" (a place more than the client it waits
//        for, which a member that never plays may hold); or a hostile
//        host's kind (hostile_peers.h)
//   lockstep_machine client FOLDER FRAMES +connect_lobby ID|+connect_address HOST:PORT
//                                                FOLDER/client.hashes; says
//                                                "played 300 frames" once there
//   lockstep_machine list FOLDER ID              lists the lobbies (as the
//                                                join screen does) until ID is
//                                                listed, then writes their ids
//                                                to FOLDER/listed
//   lockstep_machine client-ahead|client-flood FOLDER FRAMES +connect_lobby ID
//                                                a hostile client (hostile_peers.h)
//   lockstep_machine offline FOLDER FRAMES SEED  FOLDER/offline.hashes, .replay
//   lockstep_machine replay FOLDER NAME          FOLDER/NAME.replayed (from NAME.replay)
//   lockstep_machine hostile FOLDER LOBBY TICKS SEED
//                                                a hostile member of the lobby
//                                                (hostile_member.h), user KEX_STORE_USER
//   lockstep_machine lan-hostile FOLDER HOST:PORT USER TICKS SEED
//                                                a hostile member of the LAN
//                                                lobby held there (lan_hostile_member.h)
//
// KEX_MACHINE_HZ=60 runs the ticks at the program's pace (default: as fast
// as the peer allows, 1 ms apart).
//
// The host checks its slot table as a client checks a received one at every
// tick (exit code 5 when it ever fails) and writes its resident size in kB
// at the end to FOLDER/host.rss.
//
// Exit code 0 when the game got through FRAMES frames (list: when ID was
// listed) (the peer may leave
// after that); 3 after a session reset before that (its reason on stderr);
// 4 when it never got there; 2 for a wrong command line or no data folder.

#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_metadata.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_log.h"
#include "core/utils_threads.h"
#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_play.h"
#include "framework/data_folders.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online_data_service.h"
#include "platform/p2p_transport.h"
#include "store/store_client_factory.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/main_root_content.h"
#include "hostile_member.h"
#include "hostile_peers.h"
#include "lan_hostile_member.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using com_to_meta_game::PlayerFrameInputs_s;

constexpr int32_t maxTicks = 20000;

PlayerFrameInputs_s pressed(uint64_t machine, int64_t tick)
{
    uint64_t x = static_cast<uint64_t>(tick) * 0x9e3779b97f4a7c15ull ^ machine * 0xc2b2ae3d27d4eb4full;
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 29;
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8 | 1)};
}

constexpr int32_t maxFrames = 40000;

// The session's game as the program makes it, with its hash kept after
// every frame. Allocation-free per step once its hash list has room.
class HashedGameState final : public online::SteppedGame {
public:
    explicit HashedGameState(std::shared_ptr<program::SteppedGameState> game) : _game(std::move(game))
    {
        // The crowd belongs to the sample stage; every machine and the replay see the same level.
        if (_game->state->get_ActiveLevelState()->levelDataRef.Path().view_or_empty() == sample_stage::levelPath)
            sample_stage::spawn_extra_fighters(*_game->state, sample_stage::maxExtraFighters);
        hashByFrame.reserve(maxFrames);
    }

    std::vector<uint64_t> hashByFrame;

    int32_t framesElapsed() const override { return _game->framesElapsed(); }
    void advance_one_frame(const online::FrameInputs& inputs) override
    {
        _game->advance_one_frame(inputs);
        hashByFrame.push_back(state_hash(*_game->state));
    }

private:
    std::shared_ptr<program::SteppedGameState> _game;
};

std::shared_ptr<HashedGameState> current_game()
{
    return std::dynamic_pointer_cast<HashedGameState>(online::ConfirmedState());
}

void write_hashes(const std::string& path, const std::vector<uint64_t>& hashes)
{
    std::ofstream out(path);
    for (uint64_t hash : hashes) out << std::hex << hash << '\n';
}

void write_replay(const std::string& path)
{
    reflection::bin_serialize_to_file(path, box(online::CurrentOrLastReplay()));
}

using ResetReason = online::ResetGameInfo::ReasonEnum;

bool slotTableEverRefused = false;
std::string role;  // the command line's

int64_t resident_kilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

// Between ticks: 1 ms, or at KEX_MACHINE_HZ ticks a second (the program's
// pace) when that is set.
void pace_tick()
{
    using clock = std::chrono::steady_clock;
    static const char* hz = std::getenv("KEX_MACHINE_HZ");
    static const int32_t ticksPerSecond = hz ? std::max(1, std::atoi(hz)) : 0;
    if (ticksPerSecond == 0) return std::this_thread::sleep_for(std::chrono::milliseconds(1));
    static const clock::time_point start = clock::now();
    static int64_t ticks = 0;
    std::this_thread::sleep_until(start + std::chrono::microseconds(++ticks * 1000000 / ticksPerSecond));
}

// One tick of the online part of the program's tick: the reason of the
// session reset it took, if it took one.
std::optional<ResetReason> tick(int64_t tickCount)
{
    online::receive_state_changes();
    if (const auto reset = online::should_reset()) {
        // A join through the command line arrives as an accepted invitation.
        if (reset->Reason() == ResetReason::enteredLobbyFromAcceptedInvite) return std::nullopt;
        std::fprintf(stderr, "reset, reason %d, machine %s\n", static_cast<int>(reset->Reason()),
                     reset->clientThatLeft.ToString().c_str());
        return reset->Reason();
    }
    if (online::IsInGameSession()) {
        const int32_t slot = online::get_main_local_player_player_id();
        online::set_local_player_inputs(slot, role == "client-ahead" ? PlayerFrameInputs_s{}
                                                                     : pressed(platform::LocalMachine().machineId, tickCount));
    }
    online::send_inputs_and_global_state_changes_and_update_game_state();
    if (hostile_peers::is_client_kind(role)) hostile_peers::send_flood(role);
    if (online::IsMaster()) {
        if (const auto refusal = online::check_received_slots(*online::all_internal_player_slots())) {
            if (!slotTableEverRefused) std::fprintf(stderr, "the slot table fails the check: %s\n", refusal->c_str());
            slotTableEverRefused = true;
        }
    }
    pace_tick();
    return std::nullopt;
}

// The first level of the folder's story as a level test, which the host's
// meta-game state carries to every machine.
std::shared_ptr<GameMode> story_first_level()
{
    auto mode = std::make_shared<GameMode::LevelTest>();
    mode->levelDataRef = main_::get_MetaGameConfig()->challengeTierArray[0]->stageArray[0]->levelRefArray[0];
    return mode;
}

void start_game(int32_t seed, const std::string& game)
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    const int32_t players = online::get_assigned_player_count();
    if (game == "story") {
        state->gameMode = story_first_level();
        const auto& playable = main_::get_MetaGameConfig()->playableCharacterArray;
        for (int32_t i = 0; i < players; ++i) {
            state->playerArray[i].innerPlayableIndex = i + 1;
            state->playerArray[i].life = asset_cache::get<CharacterData>(playable[i]->characterRef.Path())->maxLife;
        }
    } else {
        // The folder's level test of the sample stage, one playable character a player.
        const auto mode = reflection::deep_clone(asset_cache::get<GameMode>(String(sample_stage::levelTestPath)));
        const auto stage = sample_stage::start_state(mode, players, seed);
        state->gameMode = stage->gameMode;
        for (int32_t i = 0; i < players; ++i) {
            state->playerArray[i].innerPlayableIndex = stage->playerArray[i].innerPlayableIndex;
            state->playerArray[i].life = stage->playerArray[i].life;
        }
    }
    state->randomSeed = seed;
    if (game == "bad-bonuses") hostile_peers::add_missing_bonuses(*state);
    online::master_start_gameplay_session();
}

// Runs ticks until the game has FRAMES frames and then a few more, so the
// peer gets the inputs it needs for its own last frames.
int run_game(int32_t frames, const std::function<void()>& beforeTick)
{
    int32_t after = -1;
    bool saidPlayed = false;
    for (int64_t t = 0; t < maxTicks; ++t) {
        beforeTick();
        if (const auto reset = tick(t)) {
            // The peer ends its own few ticks after the game and leaves; which
            // machine ends first is up to the scheduler. Once through the game,
            // the peer leaving is its end, not a failure.
            const bool peerLeft = *reset == ResetReason::playerLeftAClosedLobby || *reset == ResetReason::hostHasLeftTheGame;
            return after >= 0 && peerLeft ? 0 : 3;
        }
        const auto game = current_game();
        if (game && game->framesElapsed() == 300 && !saidPlayed) {
            std::fprintf(stderr, "played 300 frames\n");
            std::fflush(stderr);
            saidPlayed = true;
        }
        if (after < 0 && game && game->framesElapsed() >= frames) after = 120;
        if (after >= 0 && --after == 0) return 0;
    }
    return 4;
}

// Pumps the store until it reports this machine connected.
bool wait_until_connected()
{
    for (int32_t t = 0; t < 2000 && !platform::online_service_is_connected(); ++t) {
        online::receive_state_changes();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return platform::online_service_is_connected();
}

int host(const std::string& folder, int32_t frames, int32_t seed, const std::string& game)
{
    online::assign_controller_to_new_local_player(0);
    if (!wait_until_connected()) return 4;
    const int32_t clients = game == "three" ? 2 : 1;
    const auto type = game == "private" ? platform::LobbyTypeEnum::privateLobby : platform::LobbyTypeEnum::publicLobby;
    online::host_start_create_lobby(game == "roomy" ? clients + 1 : clients, type, {{"version", program::lobbyVersion}});
    bool lobbyWritten = false;
    bool started = false;
    const int code = run_game(frames, [&] {
        if (!lobbyWritten && platform::GlobalLobbyState() == GlobalLobbyStateEnum::host) {
            std::ofstream(folder + "/lobby.tmp") << platform::get_current_lobby().innerId << '\n';
            std::rename((folder + "/lobby.tmp").c_str(), (folder + "/lobby").c_str());
            lobbyWritten = true;
        }
        if (!started && online::get_remote_player_count() >= clients) {
            online::close_host_lobby();
            if (hostile_peers::is_state_kind(game))
                hostile_peers::make_unfollowable_state(game, *online::GlobalState());
            else
                start_game(seed, game);
            started = true;
        }
    });
    if (const auto game = current_game()) write_hashes(folder + "/host.hashes", game->hashByFrame);
    if (const auto replay = online::CurrentOrLastReplay()) {
        write_replay(folder + "/host.replay");
        std::ofstream(folder + "/host.stored") << replay->MaxFrameCount() << '\n';
    }
    std::ofstream(folder + "/host.rss") << resident_kilobytes() << '\n';
    return code == 0 && slotTableEverRefused ? 5 : code;
}

int client(const std::string& folder, int32_t frames)
{
    online::assign_controller_to_new_local_player(0);
    const int code = run_game(frames, [] {});
    if (const auto game = current_game()) write_hashes(folder + "/" + role + ".hashes", game->hashByFrame);
    return code;
}

int list(const std::string& folder, const std::string& wanted)
{
    if (!wait_until_connected()) return 4;
    for (int32_t attempt = 0; attempt < 20; ++attempt) {
        platform::start_refresh_lobby_list({{"version", program::lobbyVersion}}, program::LobbyJoinScreen::maxListedLobbies);
        do {
            online::receive_state_changes();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (!platform::refresh_lobby_list_is_finished());
        std::vector<std::string> ids;
        for (int32_t i = 0; i < platform::get_joinable_lobby_count(); ++i)
            ids.push_back(std::to_string(platform::get_joinable_lobby(i).innerId));
        if (std::find(ids.begin(), ids.end(), wanted) == ids.end()) continue;
        std::ofstream out(folder + "/listed");
        for (const std::string& id : ids) out << id << '\n';
        return 0;
    }
    return 4;
}

int offline(const std::string& folder, int32_t frames, int32_t seed)
{
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(4);
    start_game(seed, "");
    for (int64_t t = 0; current_game() && current_game()->framesElapsed() < frames; ++t) {
        online::receive_state_changes();
        online::set_local_player_inputs(0, pressed(1, t));
        online::set_local_player_inputs(1, pressed(2, t));
        online::send_inputs_and_global_state_changes_and_update_game_state();
    }
    write_hashes(folder + "/offline.hashes", current_game()->hashByFrame);
    write_replay(folder + "/offline.replay");
    return 0;
}

int replay(const std::string& folder, const std::string& name)
{
    const auto record = unbox<std::shared_ptr<online::ReplayData>>(
        reflection::bin_deserialize_from_file(folder + "/" + name + ".replay", type_of<std::shared_ptr<online::ReplayData>>()));
    online::start_replay_playback(record);
    const int32_t frames = record->MaxFrameCount();
    for (int32_t t = 0; t < frames + 2; ++t) {
        online::receive_state_changes();
        online::send_inputs_and_global_state_changes_and_update_game_state();
    }
    write_hashes(folder + "/" + name + ".replayed", current_game()->hashByFrame);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: lockstep_machine host|client|offline|replay FOLDER ...\n");
        return 2;
    }
    utils::log_write_line("online", "machine " + args[1] + " starting", utils::LogImportanceEnum::info);
    program::install_serializer_delegates();
    if (args[1] == "lan-hostile" && args.size() >= 7)
        return run_lan_hostile_member(args[3], std::stoull(args[4]), std::stoi(args[5]), std::stoull(args[6]));
    if (args[1] == "hostile" && args.size() >= 6) {
        const char* user = std::getenv("KEX_STORE_USER");
        return run_hostile_member(std::stoull(args[3]), user ? std::stoull(user) : 33, std::stoi(args[4]), std::stoull(args[5]));
    }
    // The stage's records and the root configuration a received meta-game
    // state is checked against come from the data folder.
    const char* data = std::getenv("KEX_DATA_FOLDER");
    if (!data) {
        std::fprintf(stderr, "KEX_DATA_FOLDER names no data folder\n");
        return 2;
    }
    utils::set_as_main_thread();
    platform::set_data_folder(data);
    asset_cache::init();
    program::install_game_state_link();
    // The stage's level is scripted, as the program runs it.
    scripting::install();
    online::newSteppedGameHandler = [make = online::newSteppedGameHandler]() -> std::shared_ptr<online::SteppedGame> {
        return std::make_shared<HashedGameState>(std::dynamic_pointer_cast<program::SteppedGameState>(make()));
    };
    online::initialize();
    platform::install_store_client(platform::create_store_client_from_environment(args[2]));
    platform::p2pDataReceivedHandler = platform::on_p2p_data_received;
    role = args[1];
    if (role == "host") return host(args[2], std::stoi(args[3]), std::stoi(args.at(4)), args.size() > 5 ? args[5] : "");
    if (role == "client" || hostile_peers::is_client_kind(role)) return client(args[2], std::stoi(args[3]));
    if (role == "list") return list(args[2], args[3]);
    if (role == "offline") return offline(args[2], std::stoi(args[3]), std::stoi(args.at(4)));
    if (role == "replay") return replay(args[2], args[3]);
    return 2;
}

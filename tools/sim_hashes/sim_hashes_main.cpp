// kex_sim_hashes: plays the sample stage of a data folder the data-folder
// tool wrote (data_folder/sample_stage.h) and writes the game state's hash
// (state_hash, XXH3) after every frame, one line each, as 16 hexadecimal
// digits. The game is the folder's level test with a player for each of its
// playable characters (four at most) and
// thirty extra fighters, seed 1234, stepped quietly with the scripted
// inputs of seed 77 (data_folder/sample_stage_play.h): the same game on every
// machine and every build, so two logs differ only where two builds of the
// simulation disagree. tools/sim_hashes_across_builds.sh compares the
// logs of several builds.
//
// Usage: kex_sim_hashes FOLDER FRAMES OUT
// Exit code 0 when OUT was written, 1 with a message otherwise (2 for a
// wrong command line).

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_play.h"
#include "framework/data_folders.h"
#include "gameplay/game.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t gameSeed = 1234;
constexpr uint64_t inputSeed = 77;

std::vector<uint64_t> play(const std::string& folder, int32_t frames)
{
    program::install_serializer_delegates();
    // The stage's level is scripted, as the program runs it.
    scripting::install();
    platform::set_data_folder(folder);
    asset_cache::init();
    const auto mode = asset_cache::get<GameMode>(String(sample_stage::levelTestPath));
    // One player for each playable character the folder's configuration has, four at most.
    const int32_t players = std::min(sample_stage::playableCount, main_::get_MetaGameConfig()->playableCharacterArray.Length());
    online::set_GlobalState(sample_stage::start_state(mode, players, gameSeed));
    auto state = std::make_shared<GameState>();
    state->initialize(true);
    sample_stage::spawn_extra_fighters(*state, sample_stage::maxExtraFighters);
    std::vector<uint64_t> hashes;
    hashes.reserve(static_cast<size_t>(frames));
    for (int32_t frame = 0; frame < frames; ++frame) {
        state->advance_one_frame(sample_stage::scripted_inputs(inputSeed, frame), true);
        hashes.push_back(state_hash(*state));
    }
    game::state = nullptr;
    game::character = nullptr;
    asset_cache::shutdown();
    return hashes;
}

void write(const std::string& path, const std::vector<uint64_t>& hashes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("could not open " + path);
    for (const uint64_t hash : hashes) std::fprintf(out, "%016" PRIx64 "\n", hash);
    if (std::fclose(out) != 0) throw std::runtime_error("could not write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER FRAMES OUT\n", argv[0]);
        return 2;
    }
    int32_t frames = 0;
    try {
        frames = std::stoi(argv[2]);
    } catch (const std::exception&) {
        frames = -1;
    }
    if (frames < 0) {
        std::fprintf(stderr, "FRAMES must be a whole number of frames, not %s\n", argv[2]);
        return 2;
    }
    try {
        utils::set_as_main_thread();
        write(argv[3], play(argv[1], frames));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kex_sim_hashes: %s\n", error.what());
        return 1;
    }
    return 0;
}

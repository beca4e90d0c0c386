// libFuzzer target of replay playback: each input is read as a replay file
// and, when it reads and can be played, played back offline on the stand-in
// game to its last frame (at most 3,000 frames). Whatever the file holds,
// reading it ends in a reading error or a record, playing it in refusal
// (ArgumentException) or the frames it holds, and nothing else escapes.
// The root configuration a replay's meta-game state is checked against is
// installed (four playable characters of two skins, two story helps), so a
// state naming characters, palettes and helps plays on rather than being
// refused at its first look-up.

#include "fuzz_support.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "schema/replay_data.h"
#include "support/hashing_stepped_game.h"
#include "schema/gameplay_config_data.h"
#include "support/root_content.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool installed = [] {
        program::install_serializer_delegates();
        // Kept to the end of the process, past the asset cache's own tables
        // (held by a static, so the leak checker sees it reachable).
        static InstalledRootContent* const kept = new InstalledRootContent;
        InstalledRootContent& root = *kept;
        auto& playables = root.metaGameConfig->playableCharacterArray;
        playables = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>(4);
        for (auto& playable : playables) {
            playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
            playable->alternateSkinArray = Array<std::shared_ptr<MetaGameConfigData::AlternateSkin>>(2);
        }
        root.gameplay->storyHelpArray = Array<StoryHelp_s>(2);
        online::initialize();
        online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(online::GlobalState()->randomSeed); };
        return true;
    }();
    std::shared_ptr<online::ReplayData> replay;
    const bool read = fuzz::read_or_refuse([&] {
        replay = unbox<std::shared_ptr<online::ReplayData>>(reflection::bin_deserialize(
            fuzz::array_of(std::span(data, size)), type_of<std::shared_ptr<online::ReplayData>>()));
    });
    if (!read || !replay) return 0;
    try {
        online::start_replay_playback(replay);
    } catch (const ArgumentException&) {
        return 0;  // a replay that cannot be played is refused
    }
    try {
        const int32_t frames = std::min(replay->MaxFrameCount(), 3000);
        for (int32_t t = 0; t < frames + 2; ++t) {
            online::receive_state_changes();
            online::send_inputs_and_global_state_changes_and_update_game_state();
        }
    } catch (const std::exception& error) {
        fuzz::finding(std::string("playback raised: ") + error.what());
    }
    return 0;
}

#pragma once
// The replay record: the meta-game state at the start of a game, every
// player's input of every frame and the lockstep counters of every online
// tick. Online it is also the lockstep's input store (platform/online/
// replay_recording.h stores into it); offline one input per player is
// appended per step. A game dump holds the one being recorded, and replays
// are saved as one serialised record per file.
//
// Cost: the four input lists and the frame list are made with room for
// 36000 entries (ten minutes at 60 frames a second), so recording a game of
// that length allocates nothing after the start. get_inputs, MaxFrameCount
// and ConfirmedFrameCount allocate nothing.
//
// Threads: the main thread, like the session that records it.

#include "core/array.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/meta_game_global_state.h"
#include "schema/online_records.h"
#include "schema/player_frame_inputs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace online {

inline constexpr int32_t replayFrameCapacity = 36000;
inline constexpr int32_t replayPlayerCount = 4;
// No replay comes near this: an online game writes about 90 bytes a frame,
// so it holds more than a day of play. A larger file is refused unread.
inline constexpr int64_t maxReplayFileBytes = int64_t{512} << 20;

// The lockstep counters of one online tick (platform/online/lockstep.h).
struct OnlineFrame_s {
    int32_t sentFrame;
    int32_t receivedAllInputsFrame;
    int32_t displayedFrame;
    int32_t noInputReceivedDuration;
    int64_t lastReceivedTimestamp;
    int64_t localTimestamp;
    int64_t lastRoundTripReceivedTimestamp;
    uint8_t simulationUpdateCount;
    uint8_t targetLatency;

    int32_t InputLatency() const { return sentFrame - displayedFrame + 1; }
    int32_t ReceivedDiff() const { return sentFrame - receivedAllInputsFrame; }
    int32_t DisplayedDiff() const { return sentFrame - displayedFrame; }
    int32_t Confirmed() const { return (sentFrame < receivedAllInputsFrame ? sentFrame : receivedAllInputsFrame) + 1; }
    int32_t ConfirmedDiff() const { return sentFrame - Confirmed(); }
    bool is_stalled(int32_t frame) const { return frame == sentFrame; }
};

class ReplayData {
public:
    // One player's input of every frame from frame 0.
    class PlayerInputs {
    public:
        List<com_to_meta_game::PlayerFrameInputs_s> playerFrameInputList =
            List<com_to_meta_game::PlayerFrameInputs_s>::make(replayFrameCapacity);

        // "b0 b1 " per input ("12 0 140 32 "); empty text for an empty list.
        std::string yaml_serialize() const;
        // One input per pair of pieces split at spaces; a last unpaired piece
        // (the empty one after a final space) is ignored. A piece that is no
        // unsigned number up to 255 raises FormatException.
        void yaml_deserialize(const std::string& text);
    };

    String svnRevision;
    std::shared_ptr<MetaGameGlobalState> globalState;
    Array<uint32_t> markerArray = Array<uint32_t>::empty();
    Array<std::shared_ptr<PlayerInputs>> playerInputs = new_player_inputs();
    List<OnlineFrame_s> onlineFrameList = List<OnlineFrame_s>::make(replayFrameCapacity);
    int64_t stopwatchFrequency = 0;
    GlobalModeEnum globalMode = GlobalModeEnum::offline;

    // The longest of the input lists (0 without any).
    int32_t MaxFrameCount() const;
    // The shortest input list among the slots that have a controller now;
    // the largest 32-bit integer when none has.
    int32_t ConfirmedFrameCount(const std::array<bool, replayPlayerCount>& slotHasController) const;
    // The stored input of a slot at a frame: a negative frame reads neutral
    // and true, a frame not stored (or a slot without a list) neutral and
    // false.
    bool get_inputs(int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s& inputs) const;
    // The input list of a slot, none for a slot outside the array or a null entry.
    PlayerInputs* player_inputs(int32_t playerId) const;

private:
    static Array<std::shared_ptr<PlayerInputs>> new_player_inputs();
};

}  // namespace online

KEX_STRUCT(online::OnlineFrame_s,
    KEX_FIELD(1, sentFrame),
    KEX_FIELD(2, receivedAllInputsFrame),
    KEX_FIELD(3, displayedFrame),
    KEX_FIELD(4, noInputReceivedDuration),
    KEX_FIELD(8, lastReceivedTimestamp),
    KEX_FIELD(9, localTimestamp),
    KEX_FIELD(10, lastRoundTripReceivedTimestamp),
    KEX_FIELD(11, simulationUpdateCount),
    KEX_FIELD(12, targetLatency))
KEX_CLASS(online::ReplayData::PlayerInputs,
    KEX_FIELD(1, playerFrameInputList))
KEX_CLASS(online::ReplayData,
    KEX_FIELD(2, svnRevision),
    KEX_FIELD(3, globalState),
    KEX_FIELD(4, markerArray),
    KEX_FIELD(5, playerInputs),
    KEX_FIELD(6, globalMode),
    KEX_FIELD(7, onlineFrameList),
    KEX_FIELD(8, stopwatchFrequency),
    KEX_PROTO_ROOT)

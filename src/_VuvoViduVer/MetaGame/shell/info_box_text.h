#pragma once
// The online information box of a running game: which remote players hold
// the game up. A remote slot silent for more than maxSilentFrames frames makes
// the box "ONLINE_PLAYER_NOT_RESPONDING" with that player's name (the last
// such slot in slot order, whoever is paused); otherwise paused remote
// players make it "ONLINE_PLAYER_PAUSED" with their names joined by ", ";
// otherwise there is no box. The keys are localised by the caller with the
// names as argument.
//
// Pure; main thread, like all drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace program {

inline constexpr int32_t maxSilentFrames = 120;

struct RemoteSlotState {
    std::string displayName;
    bool paused = false;
    int32_t noPacketReceivedDuration = 0;
};

struct InfoBoxText {
    std::string key;
    std::string argument;
    friend bool operator==(const InfoBoxText&, const InfoBoxText&) = default;
};

std::optional<InfoBoxText> info_box_text(const std::vector<RemoteSlotState>& remoteSlots);

}  // namespace program

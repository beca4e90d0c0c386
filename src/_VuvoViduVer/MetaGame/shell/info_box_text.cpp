/*
 * Gathers both findings in one pass and chooses only afterwards, since a later slot may still
 * prove silent.
 */
#include "_VuvoViduVer/MetaGame/shell/info_box_text.h"

namespace program {

std::optional<InfoBoxText> info_box_text(const std::vector<RemoteSlotState>& remoteSlots)
{
    std::string paused;
    std::optional<std::string> silent;
    for (const RemoteSlotState& slot : remoteSlots) {
        if (slot.paused) paused += (paused.empty() ? "" : ", ") + slot.displayName;
        // A silence of 120 frames still passes; 121 counts. A later silent slot replaces an
        // earlier one.
        if (slot.noPacketReceivedDuration > maxSilentFrames) silent = slot.displayName;
    }
    if (silent) return InfoBoxText{"ONLINE_PLAYER_NOT_RESPONDING", *silent};
    if (!paused.empty()) return InfoBoxText{"ONLINE_PLAYER_PAUSED", paused};
    return std::nullopt;
}

}  // namespace program

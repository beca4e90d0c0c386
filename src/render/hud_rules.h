#pragma once
// Pure rules of the HUD: which commands the training display keeps, the
// averaged ping of the online HUD and its colour.
//
// - command_is_displayed: grab and touch conditions, an empty command and a
//   lone HoldForward are not shown.
// - averaged_ping: the integer mean over the 30 frames of the last complete
//   block of 30 before `frameCount` (indices clamped into the list); 0 for
//   an empty list.
// - ping_colour: red from 240 ms, yellow from 150 ms, else white.
//
// Plain values; any thread.

#include "core/color.h"
#include "schema/move_vocabulary.h"

#include <cstdint>

namespace hud_rules {

bool command_is_displayed(MoveConditionEnum button, MoveCommandEnum command, RawButtonEnum buttonOverride);

template <class PingOfFrame>
uint32_t averaged_ping(int32_t frameCount, PingOfFrame pingOfFrame)
{
    if (frameCount <= 0) return 0;
    const int32_t first = frameCount - frameCount % 30 - 30;
    int64_t sum = 0;
    for (int32_t frame = first; frame < first + 30; ++frame)
        sum += pingOfFrame(frame < 0 ? 0 : frame >= frameCount ? frameCount - 1 : frame);
    return static_cast<uint32_t>(sum / 30);
}

Color_s ping_colour(uint32_t ping);

}  // namespace hud_rules

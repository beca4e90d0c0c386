/*
 * Decides what the HUD shows from its arguments alone: a filter for commands and a colour for a
 * ping.
 */
#include "render/hud_rules.h"

namespace hud_rules {

bool command_is_displayed(MoveConditionEnum button, MoveCommandEnum command, RawButtonEnum buttonOverride)
{
    switch (button) {
    case MoveConditionEnum::grabFront:
    case MoveConditionEnum::grabBack:
    case MoveConditionEnum::grabContinue:
    case MoveConditionEnum::grabFrontOrBack:
    case MoveConditionEnum::grabAirFrontOrBack:
    case MoveConditionEnum::touchEnemy: return false;
    default: break;
    }
    // Both button sources must be empty: a HoldForward with a button or an override is still
    // displayed.
    const bool noButton = static_cast<int32_t>(button) == 0 && buttonOverride == RawButtonEnum::none;
    if (noButton && command == MoveCommandEnum::none) return false;
    return !(noButton && command == MoveCommandEnum::HoldForward);
}

Color_s ping_colour(uint32_t ping)
{
    // Highest threshold first; swapped, 240 would come out yellow.
    if (ping >= 240) return Color_s{240, 71, 71, 255};
    if (ping >= 150) return Color_s{240, 240, 71, 255};
    return Color_s::white;
}

}  // namespace hud_rules

/*
 * Tells the HUD which warnings to show, reading the current game state; without a state each
 * answer is false, and go-right also needs its configuration switch.
 */
#include "gameplay/game.h"
#include "schema/configuration.h"

namespace game {

bool ShouldDisplayGoRight()
{
    return state && state->displayGoTimer > 0 && program::config && program::config->hudGoRight;
}

bool ShouldDisplayWarningNear()
{
    return state && state->displayTrainWarningNear;
}

bool ShouldDisplayWarningFar()
{
    return state && state->displayTrainWarningFar;
}

bool ShouldDisplayWarningHigh()
{
    return state && state->displayTrainWarningHigh;
}

}  // namespace game

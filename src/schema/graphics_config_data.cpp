/*
 * Sizes or fills the three array defaults; the other members take their header initialisers.
 */
#include "schema/graphics_config_data.h"

GraphicsConfigData::GraphicsConfigData()
    : gamepadColorByPlayerId(4)
    , eliteShieldColors{{8, 255, 250, 255}, {161, 249, 160, 255}, {253, 219, 99, 255}, {244, 125, 83, 255}, {237, 32, 38, 255}}
    , gfxConfig(4)
{
}

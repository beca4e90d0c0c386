/*
 * Picks a player's colour from the graphics configuration, by team in versus and by player id
 * otherwise.
 */
#include "gameplay/game.h"
#include "schema/game_mode.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

namespace game {

Color_s get_player_color(int32_t playerId)
{
    const std::shared_ptr<GameMode> mode = IsVersus() ? CurrentGameMode() : nullptr;
    const int32_t index = mode ? mode->get_PlayerTeam(playerId) : playerId;
    const std::shared_ptr<GraphicsConfigData> graphics = main_::get_GraphicsConfig();
    if (!graphics || graphics->gamepadColorByPlayerId.is_null()) return Color_s::white;
    const Array<Color_s>& colours = graphics->gamepadColorByPlayerId;
    // White also covers an index outside the table, such as a negative id.
    return index >= 0 && index < colours.Length() ? colours[index] : Color_s::white;
}

}  // namespace game

#pragma once
// What the behaviour components read besides the value resolvers, each
// answering none (or the neutral value given) when its source is missing:
// the current menu screen, the root configuration's tables (combo tiers,
// player colours), the node's data colour, the node as a text node, the
// gameplay view with its HUD time, the pause. Main thread only; nothing
// allocates.

#include "core/array.h"
#include "core/color.h"
#include "schema/gameplay_config_data.h"

#include <cstdint>

class GameDrawer;
class GuiNodeInstance;
class GuiScreen;
class GuiTextInstance;
class MetaGameConfigData;

namespace gui_sources {

// gui_context::gameScreen when it is a menu screen.
GuiScreen* menu_screen();
// The root configuration, or none before it is loaded.
MetaGameConfigData* root_config();
const GameplayConfigData* gameplay_config();
// The combo tiers (ascending damage); none when missing or empty.
const Array<ComboBonus_s>* combo_tiers();
// The highest tier whose start is at most `damage`, or 0.
int32_t combo_tier_index(const Array<ComboBonus_s>& tiers, float damage);
// The player colours by player id; none when missing.
const Array<Color_s>* player_colors();
bool demo_mode();

// The node data's own colour.
Color_s data_color(const GuiNodeInstance& node);
// The node as a text node (or a kind derived from it), none otherwise.
GuiTextInstance* as_text(GuiNodeInstance* node);

// The installed gameplay view, or none.
GameDrawer* view();
// The pause stack holds a screen.
bool paused();

}  // namespace gui_sources

/*
 * Finds the values that behaviour components read, starting from global links or the root
 * configuration and ending at one table, object or flag. The configuration lookups go through
 * root_config, so a missing root makes each of them answer null or false. The tables are returned
 * as pointers into the loaded configuration, which the caller doesn't own.
 */
#include "gui/gui_component_sources.h"

#include "gui/gui_context.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_stage_instance.h"
#include "gui/gui_text_instance.h"
#include "render/com.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <typeinfo>

namespace gui_sources {

GuiScreen* menu_screen()
{
    GuiScreen* screen = gui_context::gameScreen;
    return screen && screen->is_menu_screen() ? screen : nullptr;
}

MetaGameConfigData* root_config()
{
    if (main_::metaGameConfigRef.IsNull()) return nullptr;
    return main_::metaGameConfigRef.get().get();
}

const GameplayConfigData* gameplay_config()
{
    MetaGameConfigData* config = root_config();
    return config ? config->gameplayConfig.get().get() : nullptr;
}

const Array<ComboBonus_s>* combo_tiers()
{
    const GameplayConfigData* config = gameplay_config();
    if (!config || config->comboBonusArray.is_null() || config->comboBonusArray.Length() == 0) return nullptr;
    return &config->comboBonusArray;
}

int32_t combo_tier_index(const Array<ComboBonus_s>& tiers, float damage)
{
    // Walks down from the last tier and stops at index 0 without testing it. With tiers starting
    // at 0, 10 and 25, damage 12 passes over 25 and gives 1, and damage 25 gives 2.
    int32_t i = tiers.Length() - 1;
    while (i > 0 && static_cast<float>(tiers[i].damages) > damage) --i;
    // An empty table starts at -1 and ends as 0, which is no valid index there; combo_tiers
    // answers null for that case.
    return i < 0 ? 0 : i;
}

const Array<Color_s>* player_colors()
{
    MetaGameConfigData* config = root_config();
    if (!config) return nullptr;
    const GraphicsConfigData* graphics = config->graphicsConfig.get().get();
    if (!graphics || graphics->gamepadColorByPlayerId.is_null()) return nullptr;
    return &graphics->gamepadColorByPlayerId;
}

bool demo_mode()
{
    const MetaGameConfigData* config = root_config();
    return config && config->demoMode;
}

Color_s data_color(const GuiNodeInstance& node)
{
    return node._data ? node._data->color : Color_s::white;
}

GuiTextInstance* as_text(GuiNodeInstance* node)
{
    // An exact type test (text nodes and the stage title, which is final),
    // by the type information's address (core/exact_cast.h): components
    // ask this of their node on every update.
    if (node == nullptr) return nullptr;
    // A kind derived from GuiTextInstance but not named here gets null, so a new one needs its own
    // test.
    const std::type_info* type = &typeid(*node);
    return type == &typeid(GuiTextInstance) || type == &typeid(GuiStageInstance) ? static_cast<GuiTextInstance*>(node)
                                                                                 : nullptr;
}

GameDrawer* view()
{
    return com::View();
}

bool paused()
{
    return guiProgramLinks.paused();
}

}  // namespace gui_sources

// Survival's screens: the intro, the run menu with the player's best level
// and the selected entry's hint, the unlocked characters and their moves,
// the custom run's options, the popups naming the enemies met for the first
// time and a reward or move unlocked, and the warnings shown over a level's
// start.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* encounterLayoutPath = "GUI/Menus/gui_survival_encounter";
constexpr const char* unlockCellLayoutPath = "GUI/Menus/gui_survival_unlock_cell";
constexpr const char* cellFramePath = "GUI/Sprites/SurvivalCellFrame";

// A node drawing `cellLayoutPath` once for each of the screen's items, in a grid.
Node grid(const char* name, const char* cellLayoutPath, Vec2 position, IntVec2 size, float spacing)
{
    auto cells = std::make_shared<GuiMultiChildrenData>();
    cells->guiNodeRef.set_Path(String(cellLayoutPath));
    cells->layout = GuiMultiChildrenData::LayoutEnum::grid;
    cells->gridSize = size;
    cells->extraSpacing = spacing;
    auto list = container(name, {});
    list->position = position;
    list->componentArray = {cells};
    return list;
}

Node intro_layout()
{
    auto rules = text("rules", "SURVIVAL_INTRO", {960, 480}, {1200, 300});
    rules->wrap = true;
    return screen("survival_intro", {text("heading", "SURVIVAL", {960, 160}, {1200, 110}), rules,
                                     text("start", "SURVIVAL_INTRO_START", {960, 860}, {1000, 64})});
}

// The runs on the left (sub-menu 0), the history and unlocks below them
// (sub-menu 1); the best level and the next reward, then the selected
// entry's hint and the rules on the right.
Node menu_layout()
{
    auto stats = container("STATS", {text("best_label", "SURVIVAL_BEST_LEVEL", {1400, 300}, {600, 56}),
                                     written("BEST_LEVEL", {1400, 360}, {600, 56}),
                                     text("NEXT_REWARD_LABEL", "SURVIVAL_NEXT_REWARD", {1400, 430}, {600, 56}),
                                     written("NEXT_REWARD", {1400, 490}, {600, 56})});
    return screen("survival", {text("heading", "SURVIVAL", {960, 140}, {1200, 100}),
                               entry_list("RUNS", menuEntryLayoutPath, 0, {160, 300}),
                               entry_list("MORE", menuEntryLayoutPath, 1, {160, 640}), stats,
                               written("HINT_TITLE", {1400, 600}, {700, 56}), written("HINT_TEXT", {1400, 700}, {700, 140}),
                               written("RULES_TEXT", {1400, 880}, {700, 140})});
}

Node custom_layout()
{
    return screen("survival_custom", {text("heading", "RUN_CUSTOM", {960, 140}, {1200, 100}),
                                      entry_list("OPTIONS", menuEntryLayoutPath, 0, {460, 260}, 4)});
}

// One playable character: portrait and name.
Node unlock_cell_layout()
{
    auto cell = container("cell", {written("NAME", {200, 250}, {360, 48}), sprite("PORTRAIT", cellFramePath, {120, 40}, Color_s::white),
                                   quad("plate", {0, 0}, {400, 300}, plateBlue)});
    cell->localSize = {400, 300};
    return cell;
}

Node unlocks_layout()
{
    return screen("survival_unlocks", {text("heading", "UNLOCKED_MOVES", {960, 140}, {1200, 100}),
                                       grid("CHARACTER_LIST", unlockCellLayoutPath, {160, 280}, {4, 2}, 20)});
}

// One enemy met: its portrait, how many fell and the new mark.
Node encounter_layout()
{
    auto cell = container("encounter", {sprite("SPRITE", cellFramePath, {20, 20}, Color_s::white),
                                        written("COUNT", {240, 60}, {140, 48}),
                                        text("NEW", "SURVIVAL_NEW", {240, 120}, {140, 40}),
                                        quad("plate", {0, 0}, {400, 180}, plateBlue)});
    cell->localSize = {400, 180};
    return cell;
}

}  // namespace

Node survival_encounters(Vec2 position)
{
    return grid("ENCOUNTER_LIST", encounterLayoutPath, position, {3, 3}, 12);
}

namespace {

Node new_enemies_layout()
{
    auto message = value_text("message", GuiValueEnum::messageBoxText, {960, 260}, {1200, 80});
    message->wrap = true;
    return popup("survival_new_enemies", {1400, 760}, {text("heading", "SURVIVAL_NEW_ENEMIES", {960, 180}, {1200, 80}), message,
                                                       survival_encounters({360, 340})});
}

// A reward or a move unlocked by a run: the text names it; the figure's
// glow, shine and sprite show as the unlock asks.
Node unlock_layout()
{
    return popup("unlocked", {1200, 600}, {written("CHARACTER UNLOCKED!", {960, 380}, {1100, 120}),
                                           sprite("MOVE_SPRITE", cellFramePath, {880, 480}, Color_s::white),
                                           quad("MOVE_SHINE", {800, 460}, {320, 200}, highlightGold),
                                           quad("MOVE_GLOW", {780, 440}, {360, 240}, plateBlue),
                                           quad("GLOW", {780, 440}, {360, 240}, highlightGold),
                                           quad("TOVIN", {880, 480}, {160, 160}, plateBlue)});
}

// Over a level's start, each shown by the game's view at its moment.
Node warning_layout()
{
    return container("survival_warning", {text("BOSS_WARNING", "SURVIVAL_BOSS_WARNING", {960, 300}, {1400, 140}),
                                          written("THREAT_UP_0", {960, 400}, {1400, 120}),
                                          text("THREAT_UP_1", "SURVIVAL_THREAT_UP", {960, 540}, {1400, 140}),
                                          written("SIM_LEVEL", {960, 400}, {1400, 120}),
                                          text("WARM_UP_0", "SURVIVAL_WARM_UP", {960, 400}, {1400, 120}),
                                          text("WARM_UP_1", "SURVIVAL_WARM_UP_HINT", {960, 520}, {1400, 80})});
}

}  // namespace

void add_survival_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiSurvivalIntro.Path().str(), intro_layout());
    contents.add<GuiNodeData>(globals.guiSurvival.Path().str(), menu_layout());
    contents.add<GuiNodeData>(globals.guiSurvivalCustom.Path().str(), custom_layout());
    contents.add<GuiNodeData>(globals.guiSurvivalUnlocks.Path().str(), unlocks_layout());
    contents.add<GuiNodeData>(unlockCellLayoutPath, unlock_cell_layout());
    contents.add<GuiNodeData>(globals.guiSurvivalNewEnemies.Path().str(), new_enemies_layout());
    contents.add<GuiNodeData>(encounterLayoutPath, encounter_layout());
    contents.add<GuiNodeData>(globals.survivalWarning.Path().str(), warning_layout());
    contents.add<GuiNodeData>(globals.guiTovinUnlocked.Path().str(), unlock_layout());
    contents.add<SpriteData>(cellFramePath, white_sprite(160, 160));
}

}  // namespace gui_layouts

// Survival's screens: the intro, the run menu with the player's best level
// and the selected entry's hint, the unlocked characters and their moves,
// the custom run's options, the popups naming the enemies met for the first
// time and a reward or move unlocked, and the warnings shown over a level's
// start.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_placement_components.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* encounterLayoutPath = "GUI/Menus/gui_survival_encounter";
constexpr const char* unlockCellLayoutPath = "GUI/Menus/gui_survival_unlock_cell";

// A node drawing `cellLayoutPath` once for each of the screen's items, in a grid.
std::shared_ptr<GuiContainerData> grid(const char* name, const char* cellLayoutPath, Vec2 position, IntVec2 size, float spacing)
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

// `node` drawn `factor` times the size of the other texts, in the same box:
// the few words of a card, read from across the room.
std::shared_ptr<GuiTextData> large(std::shared_ptr<GuiTextData> node, float factor)
{
    node->scale = factor;
    node->textArea = node->textArea * (1.0f / factor);
    return node;
}

// A sprite node showing what the screen gives it, and nothing until then:
// no stand-in square where a portrait or a picture is missing.
std::shared_ptr<GuiSpriteData> picture(const char* name, Vec2 position, Vec2 anchor = {0, 0}, float scale = 1.0f)
{
    auto node = std::make_shared<GuiSpriteData>();
    node->name = name;
    node->position = position;
    node->anchor = anchor;
    node->scale = scale;
    node->color = Color_s::white;
    return node;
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

// One playable character: portrait and name, then its five move slots
// (an outline round a dark slot; the move's picture fills it as the
// character earns the move).
constexpr Vec2 unlockCellSize{560, 96};

Node unlock_cell_layout()
{
    std::vector<Node> children;
    for (int32_t i = 0; i < 5; ++i) {
        const std::string index = std::to_string(i);
        const float x = 310 + 50 * static_cast<float>(i);
        children.push_back(picture(("MOVE_" + index).c_str(), {x + 22, 48}, {0.5f, 0.5f}, 1.25f));
        children.push_back(quad(("BG_" + index).c_str(), {x, 26}, {44, 44}, Color_s(16, 18, 40, 255)));
        children.push_back(quad(("OUTLINE_" + index).c_str(), {x - 3, 23}, {50, 50}, Color_s(120, 130, 190, 255)));
    }
    auto name = written("NAME", {100 + 100, 48}, {200, 56});
    name->wrap = false;
    name->align = TextAlignEnum::left;
    children.push_back(name);
    children.push_back(picture("PORTRAIT", {8, 8}, {0, 0}, 2.0f / 3.0f));
    children.push_back(quad("plate", {0, 0}, unlockCellSize, plateBlue));
    auto cell = container("cell", children);
    cell->localSize = unlockCellSize;
    return cell;
}

// The characters in three columns of seven, filled column by column, under
// the line that says when no move is unlocked yet.
Node unlocks_layout()
{
    constexpr float spacing = 8;
    constexpr float width = 3 * unlockCellSize.x + 2 * spacing;
    return screen("survival_unlocks", {text("heading", "UNLOCKED_MOVES", {960, 140}, {1200, 100}),
                                       text("NOTHING_UNLOCKED", "UNLOCKED_MOVES_NONE", {960, 222}, {1600, 56}),
                                       grid("CHARACTER_LIST", unlockCellLayoutPath, {(1920 - width) / 2, 262}, {3, 7}, spacing)});
}

// The enemies' cards: lighter than the screen and the pop-up's panel around them.
const Color_s cardBlue(60, 72, 140, 255);
// The plate a reward's or a move's picture glows on.
const Color_s glowBlue(70, 80, 150, 255);

// One enemy met: its portrait, how many fell and, under the count, the
// new mark, large enough to read at a glance.
Node encounter_layout()
{
    const Vec2 size = survivalEncounterPitch - Vec2(12, 12);
    // Right of the portrait, as wide as the card leaves: "Nouveau !" needs it all.
    auto cell = container("encounter", {large(written("COUNT", {246, 48}, {200, 64}), 1.3f),
                                        large(text("NEW", "SURVIVAL_NEW", {246, 110}, {224, 56}), 1.3f),
                                        picture("SPRITE", {15, 15}),
                                        quad("plate", {0, 0}, size, cardBlue)});
    cell->localSize = size;
    return cell;
}

}  // namespace

Node survival_encounters(Vec2 position, int32_t columns, int32_t rows)
{
    const Vec2 view{survivalEncounterPitch.x * static_cast<float>(columns) - 12,
                    survivalEncounterPitch.y * static_cast<float>(rows) + 12};
    // The window holds a gap above the first row and below the last, as the
    // list's scroll range counts them (update_encounter_panel).
    auto list = grid("ENCOUNTER_LIST", encounterLayoutPath, {0, 12}, {columns, 3}, 12);
    list->localSize = view;
    // The cards scrolled past the window's edges are cut off there.
    auto window = std::make_shared<GuiScissorData>();
    window->scissorRect = Rect_s{0, 0, view.x, view.y};
    auto framed = container("ENCOUNTER_VIEW", {list});
    framed->position = position - Vec2(0, 12);
    framed->localSize = view;
    framed->componentArray = {window};
    return framed;
}

namespace {

Node new_enemies_layout()
{
    auto message = value_text("message", GuiValueEnum::messageBoxText, {960, 260}, {1200, 80});
    message->wrap = true;
    constexpr int32_t columns = 3;
    const float width = survivalEncounterPitch.x * columns - 12;
    return popup("survival_new_enemies", {1400, 760}, {text("heading", "SURVIVAL_NEW_ENEMIES", {960, 200}, {1200, 80}), message,
                                                       survival_encounters({(1920 - width) / 2, 330}, columns, 3)});
}

// A reward or a move unlocked by a run: the text names it, large, above
// its picture on a glowing plate (the reward's) or in a gold shine (the
// move's); the figure's plate stays hidden.
Node unlock_layout()
{
    const Vec2 middle{960, 600};
    return popup("unlocked", {1200, 600}, {large(written("CHARACTER UNLOCKED!", {960, 380}, {1100, 120}), 1.3f),
                                           picture("MOVE_SPRITE", middle, {0.5f, 0.5f}),
                                           quad("MOVE_SHINE", middle - Vec2(60, 60), {120, 120}, highlightGold),
                                           quad("MOVE_GLOW", middle - Vec2(140, 140), {280, 280}, glowBlue),
                                           quad("GLOW", middle - Vec2(140, 140), {280, 280}, glowBlue),
                                           quad("TOVIN", middle - Vec2(80, 80), {160, 160}, plateBlue)});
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
}

}  // namespace gui_layouts

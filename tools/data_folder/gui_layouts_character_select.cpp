// Character selection: the row of fighters, each cell with its portrait and
// name, framed in the colour of the players whose cursors rest on it and
// tagged with each such player's label; one panel per player slot with the
// player's label, the hovered fighter standing in the chosen look, its name
// (or "ready"), the look arrows, and for a slot nobody holds yet the way to
// join; the notice that a battle needs a second player, and the prompt to
// start once everyone is ready.
#include "data_folder/gui_layout_families.h"

#include "data_folder/fighters.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_visibility_components.h"

#include <string>
#include <vector>

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* cellLayoutPath = "GUI/Menus/gui_character_select_cell";
constexpr const char* cellFrameLayoutPath = "GUI/Menus/gui_character_select_cell_frame";
constexpr const char* panelLayoutPath = "GUI/Menus/gui_character_select_panel";
constexpr const char* gridShadowSpritePath = "GUI/Sprites/CharacterGridShadow";

// The grid is laid out in its own units, twice smaller than the screen's:
// the screen moves the grid's ends by 107 of them per fighter short of five.
constexpr float gridScale = 2.0f;
constexpr float cellWidth = 95;
constexpr float cellHeight = 150;
constexpr float cellSpacing = 12;  // with the cell, the 107 units a fighter takes
constexpr int32_t gridColumns = 5;
constexpr float gridHalfWidth = gridColumns * (cellWidth + cellSpacing) / 2;
constexpr float panelWidth = 420;
constexpr float panelHeight = 440;
constexpr float labelHeight = 60;

std::shared_ptr<GuiComponentData> colour_of_player(int32_t playerId)
{
    auto colour = std::make_shared<GuiSetColorToControllerData>();
    colour->controllerId = playerId;
    return colour;
}

// Hidden unless every value holds.
std::shared_ptr<GuiComponentData> show_if_all(std::vector<GuiValueEnum> values)
{
    auto hide = std::make_shared<GuiHideIfFalseData>();
    hide->value = Array<GuiValueEnum>::from(values);
    return hide;
}

// Player `playerId`'s tag over the cell its cursor rests on, beside the tags
// of the players before it on the same cell.
Node cursor_tag(int32_t playerId)
{
    const std::string label = "P" + std::to_string(playerId + 1);
    auto tagText = text("label", label.c_str(), {15, 9}, {30, 18});
    tagText->color = Color_s(16, 16, 24, 255);
    auto plate = quad("plate", {0, 0}, {30, 18}, Color_s::white);
    plate->componentArray = {colour_of_player(playerId)};
    auto tag = container(("CURSOR_" + std::to_string(playerId)).c_str(), {tagText, plate});
    tag->position = {2, 2};
    auto onEntry = std::make_shared<GuiHideIfNotSelectedData>();
    onEntry->playerNum = playerId;
    auto aside = std::make_shared<GuiSetOffsetWithMultiSelectData>();
    aside->playerNum = playerId;
    aside->baseOffset = 31;
    tag->componentArray = {onEntry, aside};
    return tag;
}

// One fighter of the grid: the players' tags, its name, its portrait on a plate.
Node cell_layout()
{
    std::vector<Node> children;
    for (int32_t player = 0; player < 4; ++player) children.push_back(cursor_tag(player));
    children.push_back(value_text("NAME", GuiValueEnum::menuEntryText, {cellWidth / 2, 132}, {cellWidth - 6, 24}));
    auto portrait = std::make_shared<GuiSpriteData>();
    portrait->name = "PORTRAIT";
    portrait->position = {cellWidth / 2, 64};
    portrait->anchor = {0.5f, 0.5f};
    portrait->scale = 0.7f;
    auto setPortrait = std::make_shared<GuiSetSpriteToValueData>();
    setPortrait->value = GuiValueEnum::characterSelectionPortrait;
    portrait->componentArray = {setPortrait};
    children.push_back(portrait);
    children.push_back(quad("plate", {5, 24}, {cellWidth - 10, 84}, Color_s(16, 18, 40, 255)));
    auto cell = container("cell", children);
    cell->localSize = {cellWidth, cellHeight};
    return cell;
}

// Under each cell, its frame: in the colour of the last player whose cursor
// rests on it, the plates' blue while none does, greyed while it is locked.
Node cell_frame_layout()
{
    auto frame = quad("frame", {0, 0}, {cellWidth, cellHeight}, plateBlue);
    auto colour = std::make_shared<GuiSetColorToCharSelectionData>();
    colour->lockedTint = Color_s(90, 90, 90, 255);
    frame->componentArray = {colour};
    auto cell = container("cell_frame", {frame});
    cell->localSize = {cellWidth, cellHeight};
    return cell;
}

Node fighter_grid(const char* name, const char* cellPath)
{
    auto list = std::make_shared<GuiOneChildByMenuEntryData>();
    list->guiNodeRef.set_Path(String(cellPath));
    list->layout = GuiOneChildByMenuEntryData::LayoutEnum::grid;
    list->gridSize = {gridColumns, 1};
    list->extraSpacing = cellSpacing;
    list->subMenuId = 0;
    auto grid = container(name, {});
    grid->anchor = {0.5f, 0};
    grid->componentArray = {list};
    return grid;
}

// A bracket closing the row at one end, moved in by the screen as the row is shorter.
Node grid_end(const char* name, float x, float barX)
{
    auto end = container(name, {quad("bracket", {barX, -6}, {6, cellHeight + 12}, highlightGold)});
    end->position = {x, 0};
    return end;
}

Node grid_group()
{
    auto shadow = sprite("SELECTION_GRID_SHADOW", gridShadowSpritePath, {0, -10}, Color_s(0, 0, 0, 110));
    shadow->anchor = {0.5f, 0};
    auto group = container("SELECTION", {fighter_grid("SELECTION_GRID_0", cellLayoutPath),
                                         fighter_grid("SELECTION_GRID_0_BASE", cellFrameLayoutPath),
                                         grid_end("SELECTION_GRID_1", -gridHalfWidth, 0),
                                         grid_end("SELECTION_GRID_2", gridHalfWidth, -6), shadow});
    group->position = {960, 130};
    group->scale = gridScale;
    return group;
}

// What one player slot shows over its plate, filled from the slot's context:
// a joined player's fighter, name and look arrows, or how to join.
Node panel_layout()
{
    auto look = [](const char* name, const char* key, float x, ActionEnum action) {
        auto arrow = text(name, key, {x, 400}, {120, 44});
        auto button = std::make_shared<GuiTextData::Insertable::Button>();
        button->buttonAction = action;
        button->scale = 44.0f / 128.0f;
        arrow->imageArray = {button};
        return arrow;
    };
    auto fighter = std::make_shared<GuiAnimatedSpriteData>();
    fighter->name = "SELECTED_CHARACTER";
    fighter->position = {panelWidth / 2, 350};
    fighter->scale = 0.7f;
    fighter->animationName = "Stand";
    auto showFighter = std::make_shared<GuiSetAnimatedSpriteForPlayerSelectionData>();
    showFighter->animationName = "Stand";
    fighter->componentArray = {showFighter};
    auto joined = container("JOINED", {value_text("NAME", GuiValueEnum::characterNameFromPlayerSlotContextData,
                                                  {panelWidth / 2, 400}, {160, 52}),
                                       look("BTN_SKIN_PREV", "CHARSEL_LOOK_PREV", 70, ActionEnum::tabLeft),
                                       look("BTN_SKIN_NEXT", "CHARSEL_LOOK_NEXT", panelWidth - 70, ActionEnum::tabRight),
                                       fighter});
    joined->componentArray = {hide_if_true({GuiValueEnum::showJoinByPressingA})};
    auto joinText = value_text("JOIN_TEXT", GuiValueEnum::playerJoin, {panelWidth / 2, 240}, {panelWidth - 40, 150});
    joinText->wrap = true;
    auto join = container("JOIN", {joinText});
    join->componentArray = {show_if_all({GuiValueEnum::showJoinByPressingA})};
    auto label = value_text("PLAYER_NUMBER", GuiValueEnum::playerNumberFromPlayerSlotContextData,
                            {panelWidth / 2, labelHeight / 2}, {panelWidth - 20, labelHeight - 12});
    label->color = Color_s(16, 16, 24, 255);
    auto panel = container("panel", {label, join, joined});
    panel->localSize = {panelWidth, panelHeight};
    return panel;
}

// Slot `playerId`'s place: the plate with its label strip in the player's
// colour, and over it the panel, filled for that slot.
Node player_slot(int32_t playerId)
{
    auto strip = quad("strip", {0, 0}, {panelWidth, labelHeight}, Color_s::white);
    strip->componentArray = {colour_of_player(playerId)};
    auto slot = container(("PLAYER_SLOT_" + std::to_string(playerId)).c_str(),
                          {strip, quad("plate", {0, 0}, {panelWidth, panelHeight}, plateBlue)});
    slot->position = {60.0f + (panelWidth + 40) * static_cast<float>(playerId), 520};
    auto context = std::make_shared<GuiSetPlayerSlotContextData>();
    context->playerNum = playerId;
    auto spawner = std::make_shared<GuiNodeSpawnerData>();
    spawner->guiNodeRef.set_Path(String(panelLayoutPath));
    slot->componentArray = {context, spawner};
    return slot;
}

// The fighters of the main grid, which the screen narrows the start strip to:
// it shows 1/5 of the strip's authored width per fighter.
int32_t main_grid_fighters()
{
    int32_t n = 0;
    for (const auto& playable : fighters::playable_characters()) n += playable && playable->menuId == 0;
    return n;
}

// Once every player is ready: the strip telling to start. Its text's box
// lies inside the strip as the screen shows it, a margin short of each end,
// so a longer language's text shrinks to fit rather than run past the ends.
Node start_prompt()
{
    constexpr float stripWidth = 1070;
    constexpr float stripHeight = 68;
    constexpr float margin = 32;
    constexpr float lineHeight = 58;
    const float shownWidth = stripWidth * static_cast<float>(main_grid_fighters()) / 5.0f;
    auto prompt = text("START_TEXT", "CHARSEL_START_GAME", {960, 480}, {shownWidth - 2 * margin, lineHeight});
    auto button = std::make_shared<GuiTextData::Insertable::Button>();
    button->buttonAction = ActionEnum::select;
    button->scale = lineHeight / 128.0f;
    prompt->imageArray = {button};
    prompt->color = screenBlue;
    auto strip = quad("PRESS_A_BG", {960, 480}, {stripWidth, stripHeight}, highlightGold);
    strip->anchor = {0.5f, 0.5f};
    auto group = container("PRESS_START", {prompt, strip});
    group->componentArray = {show_if_all({GuiValueEnum::displayPlayer1PressAToStart})};
    return group;
}

// A battle with its one player: who else it needs.
Node battle_notice()
{
    auto notice = text("BATTLE_NEEDS_TWO", "CHARSEL_BATTLE_NEEDS_TWO", {960, 480}, {1400, 50});
    notice->color = highlightGold;
    auto group = container("BATTLE_NOTICE", {notice});
    group->componentArray = {show_if_all({GuiValueEnum::isModeVersus, GuiValueEnum::onlyOnePlayerHasJoin})};
    return group;
}

Node character_select_layout()
{
    std::vector<Node> children = {text("heading", "SELECT YOUR CHARACTER", {960, 80}, {1200, 90}), start_prompt(),
                                  battle_notice(), grid_group()};
    for (int32_t slot = 0; slot < 4; ++slot) children.push_back(player_slot(slot));
    return screen("character_select", children);
}

}  // namespace

void add_character_select_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.characterSelectionScreenGui.Path().str(), character_select_layout());
    contents.add<GuiNodeData>(cellLayoutPath, cell_layout());
    contents.add<GuiNodeData>(cellFrameLayoutPath, cell_frame_layout());
    contents.add<GuiNodeData>(panelLayoutPath, panel_layout());
    contents.add<SpriteData>(gridShadowSpritePath,
                             white_sprite(static_cast<int32_t>(2 * gridHalfWidth) + 20, static_cast<int32_t>(cellHeight) + 20));
}

}  // namespace gui_layouts

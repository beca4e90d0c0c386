// The set-up screens between the main menu and a game, and the screens the
// options and extras open: the default menu, stage select, arcade
// difficulty, training, battle's teams, training's enemy choice, the player
// count, the language and food options, the artwork viewer, the two pages of
// how to play and the demo's end. Menus of one column of entries under the
// screen's title (gui_layout_families.h has the entry).

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"

#include <functional>
#include <string>
#include <utility>

namespace gui_layouts {
namespace {

using namespace gui_nodes;

// The screen's title and subtitle over its column of entries.
std::vector<Node> titled_list(const char* listName, Vec2 listPosition)
{
    std::vector<Node> nodes = headings();
    nodes.push_back(entry_list(listName, menuEntryLayoutPath, 0, listPosition));
    return nodes;
}

Node menu_screen(const char* name)
{
    return screen(name, titled_list("ENTRIES", {460, 300}));
}

// Arcade: the difficulties, the one under the cursor described below them.
Node arcade_difficulty_layout()
{
    std::vector<Node> children = titled_list("ENTRIES", {460, 300});
    auto description = text("DifficultyDescription", "", {960, 860}, {1400, 120});
    description->translate = false;
    children.push_back(description);
    return screen("arcade_difficulty", std::move(children));
}

// Training: free training and the lessons, the hint of the one under the cursor below.
Node training_layout()
{
    std::vector<Node> children = titled_list("ENTRIES", {460, 300});
    children.push_back(value_text("tip", GuiValueEnum::menuTip, {960, 880}, {1400, 120}));
    return screen("training", std::move(children));
}

// Free training's spawner choice: the spawner's name over the spawnables in
// one column, both on the pop-up's panel (nothing of the pause menu behind
// shows through). The list's grid is that one column and the rows the panel
// holds, which the pop-up's cursor and scroll follow.
Node enemy_select_layout()
{
    constexpr Vec2 panelSize{1100, 760};
    constexpr float listTop = 310;
    constexpr float rowStep = 56 + 8;  // an entry and the list's spacing
    const float panelBottom = (1080 + panelSize.y) / 2;
    auto list = entry_list("Menu", menuEntryLayoutPath, 0, {460, listTop});
    auto& grid = static_cast<GuiOneChildByMenuEntryData&>(*list->componentArray[0]);
    grid.gridSize = {1, static_cast<int32_t>((panelBottom - listTop) / rowStep)};
    return popup("enemy_select", panelSize, {value_text("title", GuiValueEnum::menuTitle, {960, 230}, {1000, 80}), list});
}

// Battle's teams: each player's team for three or four players.
Node battle_team_layout()
{
    std::vector<Node> children = titled_list("ENTRIES", {460, 330});
    return popup("battle_team", {1100, 560}, std::move(children));
}

// The food options: the entries, then a picture of each dish.
Node food_layout(const GlobalAssetsData& globals)
{
    std::vector<Node> children = titled_list("ENTRIES", {460, 300});
    const std::pair<const char*, const AssetRef_s<AnimatedSpriteData>*> dishes[] = {{"small_food", &globals.foodSpriteSmall},
                                                                                   {"big_food", &globals.foodSpriteBig}};
    float x = 760;
    for (const auto& [name, sprite] : dishes) {
        auto picture = std::make_shared<GuiAnimatedSpriteData>();
        picture->name = name;
        picture->spriteRef = *sprite;
        picture->position = {x, 700};
        children.push_back(picture);
        x += 400;
    }
    return screen("food", std::move(children));
}

// The artwork viewer: the picture, under the title and the controls panel.
Node artwork_viewer_layout()
{
    auto picture = std::make_shared<GuiSpriteData>();
    picture->name = "SPRITE";
    picture->position = {960, 540};
    picture->anchor = {0.5f, 0.5f};
    auto controls = container("CONTROLS", {value_text("counter", GuiValueEnum::menuSubTitle, {960, 210}, {1400, 64})});
    return screen("artwork_viewer",
                  {value_text("title", GuiValueEnum::menuTitle, {960, 120}, {1400, 100}), controls, picture});
}

// A line of how to play, made at its height: a picture and what it does.
using HowToPlayLine = std::function<std::vector<Node>(float y)>;

// An action's line: the button bound to it.
HowToPlayLine action_line(const char* name, ActionEnum action, const char* key)
{
    return [=](float y) -> std::vector<Node> {
        auto face = std::make_shared<GuiButtonFaceData>();
        face->name = std::string(name) + "_button";
        face->value = action;
        // Half a button picture's own size: as tall as the line's text.
        face->scale = 0.5f;
        face->position = {560, y};
        face->anchor = {0.5f, 0.5f};
        return {face, text(name, key, {1040, y}, {800, 64})};
    };
}

// Moving has no button of its own: its line shows the arrow the prompts
// draw for a direction where a button would be.
HowToPlayLine move_line(const GlobalAssetsData& globals)
{
    const std::string arrow = globals.guiButton_right.Path().str();
    return [=](float y) -> std::vector<Node> {
        auto picture = sprite("move_arrow", arrow.c_str(), {528, y - 32}, Color_s(255, 255, 255, 255));
        picture->scale = 0.5f;  // as the buttons' pictures above
        return {picture, text("move", "CTRL_RIGHT", {1040, y}, {800, 64})};
    };
}

Node how_to_play_layout(const char* name, std::initializer_list<HowToPlayLine> lines)
{
    std::vector<Node> children = headings();
    float y = 340;
    for (const HowToPlayLine& line : lines) {
        for (Node& node : line(y)) children.push_back(std::move(node));
        y += 96;
    }
    return screen(name, std::move(children));
}

// The demo's end: the game's name, thanks below it.
Node campaign_end_layout()
{
    return screen("campaign_end", {text("title", "GAME_TITLE", {960, 440}, {1400, 160}),
                                   text("thanks", "THANKS_FOR_PLAYING", {960, 620}, {1400, 80})});
}

}  // namespace

void add_set_up_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.defaultMenuGui.Path().str(), menu_screen("default_menu"));
    contents.add<GuiNodeData>(globals.guiStageSelect.Path().str(), menu_screen("stage_select"));
    contents.add<GuiNodeData>(globals.guiMainArcadeDifficulty.Path().str(), arcade_difficulty_layout());
    contents.add<GuiNodeData>(globals.guiTraining.Path().str(), training_layout());
    contents.add<GuiNodeData>(globals.guiEnemySelect.Path().str(), enemy_select_layout());
    contents.add<GuiNodeData>(globals.guiBattleTeam.Path().str(), battle_team_layout());
    contents.add<GuiNodeData>(globals.playerCountScreenGui.Path().str(), menu_screen("player_count"));
    contents.add<GuiNodeData>(globals.guiLanguage.Path().str(), menu_screen("language"));
    contents.add<GuiNodeData>(globals.guiOptionFood.Path().str(), food_layout(globals));
    contents.add<GuiNodeData>(globals.guiArtViewer.Path().str(), artwork_viewer_layout());
    contents.add<GuiNodeData>(globals.campaignEndScreenGui.Path().str(), campaign_end_layout());
    const Array<AssetRef_s<GuiNodeData>>& pages = globals.guiHowToPlay;
    if (!pages.is_null() && pages.Length() >= 2) {
        contents.add<GuiNodeData>(pages[0].Path().str(),
                                  how_to_play_layout("how_to_play_basic", {move_line(globals),
                                                                           action_line("jump", ActionEnum::jump, "CTRL_JUMP"),
                                                                           action_line("attack", ActionEnum::attack, "CTRL_ATTACK"),
                                                                           action_line("special", ActionEnum::specialAttack, "CTRL_SPECIAL"),
                                                                           action_line("pickup", ActionEnum::pickupThrow, "CTRL_PICKUP")}));
        contents.add<GuiNodeData>(pages[1].Path().str(),
                                  how_to_play_layout("how_to_play_advanced",
                                                     {action_line("back_attack", ActionEnum::backAttack, "CTRL_BACK_ATTACK"),
                                                      action_line("throw", ActionEnum::pickupThrow, "CTRL_THROW"),
                                                      action_line("star_move", ActionEnum::starMove, "CTRL_STAR_MOVE")}));
    }
}

}  // namespace gui_layouts

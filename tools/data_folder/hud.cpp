// The in-game HUD: one panel per playing player along the top of the
// screen, each with the player's portrait, name, life bar, score, lives and
// the running combo, and under it the survival bonuses held; in a challenge,
// its name (which says its goal) over its three stars, each gold while the
// challenge's score still reaches it and grey once it fell below; the
// fight's outcome; the objective a level waits on (a lesson's move to make),
// under the first panel; the texts the view writes itself: the survival
// level, the bonus of the dispenser a player stands in front of and the ping.

#include "data_folder/fonts.h"
#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/meta_font.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* playerPanelLayoutPath = "GUI/gui_hud_player";
constexpr const char* lifeBarSpritePath = "GUI/Sprites/HudLifeBar";
constexpr const char* portraitSpritePath = "GUI/Sprites/HudPortrait";
constexpr const char* bonusItemLayoutPath = "GUI/gui_hud_bonus";
constexpr const char* challengeStarSpritePath = "GUI/Sprites/HudChallengeStar";
constexpr int32_t challengeStarSide = 40;
constexpr int32_t challengeBarLength = 300;
constexpr const char* objectiveRowLayoutPath = "GUI/gui_hud_objective";
constexpr Vec2 objectiveRowSize{620, 52};
constexpr float bonusItemSide = 72;
constexpr float panelWidth = 440;
constexpr float panelHeight = 150;

// Figures in the fixed-width font, so they do not shift as they count.
std::shared_ptr<GuiTextData> figure(const char* name, GuiValueEnum value, Vec2 position, Vec2 area)
{
    auto node = value_text(name, value, position, area);
    node->font = AssetRef_s<MetaFont>(String(fonts::monoFontPath));
    node->align = TextAlignEnum::right;
    return node;
}

// The life bar: the bar fills from its left end to the character's share of
// its maximum life, over a dark groove.
Node life_bar()
{
    auto bar = sprite("life", lifeBarSpritePath, {0, 0}, Color_s(80, 220, 90, 255));
    auto fill = std::make_shared<GuiSetSpriteFillData>();
    fill->valueMin = GuiValueEnum::zero;
    fill->valueMax = GuiValueEnum::characterLife;
    bar->componentArray = {fill};
    auto group = container("LIFE_BAR", {bar, quad("groove", {-4, -4}, {288, 32}, Color_s(16, 16, 24, 255))});
    group->position = {140, 60};
    return group;
}

// The combo counter, shown from the second hit of a combo on, when the
// player's settings show it.
Node combo()
{
    auto count = figure("combo_count", GuiValueEnum::comboHitCount, {300, 130}, {120, 40});
    // The setting is a number (off 0, light 1, full 2), as is the count.
    auto group = container("COMBO", {count, text("combo_label", "HUD_COMBO", {400, 130}, {120, 40})});
    group->componentArray = {hide_if_under(GuiValueEnum::hudDisplayComboCounter, 1),
                             hide_if_under(GuiValueEnum::comboHitCount, 2)};
    return group;
}

// One bonus of the row: its icon, and how many copies from two on.
Node bonus_item()
{
    auto icon = std::make_shared<GuiAnimatedSpriteData>();
    icon->name = "ASPRITE";
    icon->spriteRef = AssetRef_s<AnimatedSpriteData>(GlobalAssetsData().bonusSprites.Path());
    icon->position = {bonusItemSide / 2, bonusItemSide - 4};
    icon->scale = 0.65f;
    auto count = written("COUNT", {bonusItemSide - 12, bonusItemSide - 14}, {32, 28});
    auto item = container("bonus", {count, icon});
    item->localSize = {bonusItemSide, bonusItemSide};
    return item;
}

// The survival bonuses the player holds, a row of their icons under the
// panel: what a dispenser gave shows there.
Node bonus_row()
{
    auto bonuses = std::make_shared<GuiOneChildByBonusData>();
    bonuses->guiNodeRef.set_Path(String(bonusItemLayoutPath));
    auto row = container("BONUSES", {});
    row->position = {0, panelHeight + 6};
    row->localSize = {panelWidth, bonusItemSide};
    row->componentArray = {bonuses};
    return row;
}

Node player_panel()
{
    // The player's portrait and name, not the fighter's: they stay when a
    // fighter is knocked out and leaves the level (a versus fight's loser).
    auto portrait = sprite("portrait", portraitSpritePath, {10, 10}, Color_s::white);
    auto setPortrait = std::make_shared<GuiSetSpriteToValueData>();
    setPortrait->value = GuiValueEnum::playerCharacterPortrait;
    portrait->componentArray = {setPortrait};
    auto name = value_text("name", GuiValueEnum::characterName, {280, 30}, {280, 40});
    name->align = TextAlignEnum::left;
    // The lives left: the player's continues; training and versus fights
    // have none to count.
    auto lives = container("LIVES", {figure("lives_count", GuiValueEnum::continues, {50, 128}, {60, 32}),
                                     text("lives_label", "HUD_LIVES", {120, 128}, {80, 32})});
    lives->componentArray = {hide_if_true({GuiValueEnum::isModeTraining, GuiValueEnum::isModeVersus})};
    auto panel = container("player", {bonus_row(), combo(), lives, figure("score", GuiValueEnum::playerScore, {330, 100}, {200, 40}),
                                      name, life_bar(), portrait,
                                      quad("plate", {0, 0}, {panelWidth, panelHeight}, Color_s(0, 0, 0, 140))});
    panel->localSize = {panelWidth, panelHeight};
    return panel;
}

// The bonus of the dispenser a player stands in front of, low on the
// screen: its title (another node for legacy controls) over its description.
Node bonus_info()
{
    auto group = container("BONUS_INFO", {written("BONUS_TITLE", {960, 780}, {1200, 64}),
                                          written("BONUS_TITLE_LEGACY", {960, 780}, {1200, 64}),
                                          written("BONUS_DESC", {960, 880}, {1400, 120}),
                                          quad("bonus_plate", {220, 730}, {1480, 230}, Color_s(0, 0, 0, 160))});
    return group;
}

// The fight's outcome in the middle of the screen: a versus fight's winner,
// a lesson cleared, a survival run over (empty until then).
Node outcome()
{
    auto made = value_text("versus_result", GuiValueEnum::versusResultText, {960, 440}, {1400, 120});
    made->scale = 1.5f;
    made->color = highlightGold;
    return made;
}

// The challenge's name and its stars, on a panel of their own under the
// players' panels in the middle: the stars sit along a bar at their
// thresholds' shares of it. Stars and bar take their colours from the level's
// challenge director, so a stage played from the stage selection (a
// challenge of the story's tier, which has none) shows the stage's name alone.
Node challenge_panel()
{
    constexpr Vec2 panelSize{900, 110};
    const float barLeft = (panelSize.x - static_cast<float>(challengeBarLength)) / 2;
    const auto director_colour = [](int32_t starId, Color_s winnable, Color_s failed) {
        auto colour = std::make_shared<GuiChallengeStarColorData>();
        colour->starId = starId;
        colour->winnableColor = winnable;
        colour->failedColor = failed;
        return colour;
    };
    std::vector<Node> children{value_text("challenge_name", GuiValueEnum::stageWithNumber, {panelSize.x / 2, 30}, {panelSize.x, 48})};
    for (int32_t star = 0; star < 3; ++star) {
        auto mark = sprite("star", challengeStarSpritePath, {barLeft - challengeStarSide / 2.0f, 66}, Color_s::transparent);
        auto place = std::make_shared<GuiXOffsetWithStarIdData>();
        place->starId = star;
        place->maxBarSize = challengeBarLength;
        mark->componentArray = {place, director_colour(star, highlightGold, Color_s(90, 90, 100, 255))};
        children.push_back(mark);
    }
    const Color_s groove(16, 16, 24, 255);
    auto bar = quad("bar", {barLeft, 82}, {static_cast<float>(challengeBarLength), 8}, Color_s::transparent);
    bar->componentArray = {director_colour(0, groove, groove)};
    children.push_back(bar);
    auto group = container("CHALLENGE", children);
    group->position = {(1920 - panelSize.x) / 2, 170};
    group->localSize = panelSize;
    group->componentArray = {hide_if_false(GuiValueEnum::isModeChallenge)};
    return group;
}

// One move of the objective: its buttons and name, checked once made.
Node objective_row(const GlobalAssetsData& globals)
{
    auto move = written("OBJECTIVE_TEXT", {340, 26}, {540, 44});
    move->align = TextAlignEnum::left;
    auto check = sprite("OBJECTIVE_CHECK", globals.guiCheckmark.Path().str().c_str(), {16, 10}, Color_s::white);
    auto row = container("objective", {move, check});
    row->localSize = objectiveRowSize;
    return row;
}

// The objective the level's timeline waits on: what to do, over one row per
// move; hidden while the level waits on none.
Node objectives()
{
    auto list = std::make_shared<GuiOneChildPerObjectiveData>();
    list->guiNodeRef.set_Path(String(objectiveRowLayoutPath));
    list->tutorialTextBoxName = "OBJECTIVE_INSTRUCTION";
    list->fontWhenDone = AssetRef_s<MetaFont>(String(fonts::titleFontPath));
    constexpr float instructionHeight = 56;
    auto rows = container("OBJECTIVE_ROWS", {});
    rows->position = {0, instructionHeight};
    rows->componentArray = {list};
    auto instruction = written("OBJECTIVE_INSTRUCTION", {objectiveRowSize.x / 2, instructionHeight / 2},
                               {objectiveRowSize.x, 48});
    instruction->align = TextAlignEnum::left;
    auto group = container("OBJECTIVES", {rows, instruction});
    group->position = {20, panelHeight + 90};
    // The instruction and the sample's rows (a lesson step has one or two moves).
    group->localSize = {objectiveRowSize.x, instructionHeight + 2 * objectiveRowSize.y};
    return group;
}

// The strip the panels are spread over, with the view's own texts.
Node hud_layout()
{
    auto players = std::make_shared<GuiOneChildByPlayerData>();
    players->guiNodeRef.set_Path(String(playerPanelLayoutPath));
    auto strip = container("hud", {outcome(), challenge_panel(), objectives(), written("level_text", {960, 200}, {600, 56}), bonus_info(),
                                   written("ping_text", {1800, 1020}, {200, 40})});
    strip->position = {0, 16};
    strip->localSize = {1920, panelHeight};
    strip->componentArray = {players};
    return strip;
}

}  // namespace

void add_hud_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.inGameHud.Path().str(), hud_layout());
    contents.add<GuiNodeData>(playerPanelLayoutPath, player_panel());
    contents.add<GuiNodeData>(bonusItemLayoutPath, bonus_item());
    contents.add<GuiNodeData>(objectiveRowLayoutPath, objective_row(globals));
    contents.add<SpriteData>(lifeBarSpritePath, white_sprite(280, 24));
    contents.add<SpriteData>(portraitSpritePath, white_sprite(120, 120));
    contents.add<SpriteData>(challengeStarSpritePath, white_sprite(challengeStarSide, challengeStarSide));
}

}  // namespace gui_layouts

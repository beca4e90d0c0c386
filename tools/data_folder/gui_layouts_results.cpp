// Loading, a story stage's opening, the stage summary and the survival
// result (with the enemies met), a video's subtitles and the prompt that
// says how to skip a video or the credits: what a player sees between
// stages.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_sprite_components.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* stageResultPlayerLayoutPath = "GUI/Menus/gui_stage_result_player";
constexpr const char* survivalResultPlayerLayoutPath = "GUI/Menus/gui_survival_result_player";
constexpr const char* portraitFramePath = "GUI/Sprites/PortraitFrame";

// A load between levels: the loading message; before a challenge, which
// opens with no cut-scene, the challenge's name, which says its goal.
Node loading_layout()
{
    auto challenge = value_text("challenge", GuiValueEnum::stageWithNumber, {960, 480}, {1400, 110});
    challenge->componentArray = {challenge->componentArray[0], hide_if_false(GuiValueEnum::isModeChallenge)};
    return container("loading", {challenge, value_text("message", GuiValueEnum::loadingScreenMessage, {1600, 1000}, {560, 64}),
                                 backdrop(Color_s(8, 8, 16, 255))});
}

// A story stage's opening, which loads the stage: its name over the street's
// night, and the loading message.
Node stage_start_layout()
{
    return container("stage_start", {value_text("stage", GuiValueEnum::stageWithNumber, {960, 440}, {1400, 110}),
                                     value_text("name", GuiValueEnum::stageName, {960, 560}, {1400, 80}),
                                     value_text("message", GuiValueEnum::loadingScreenMessage, {1600, 1000}, {560, 64}),
                                     backdrop(Color_s(16, 12, 36, 255))});
}

// A video's subtitles: one text per region, which the video screen fills
// and shows while a subtitle of that region is due, along the picture's
// bottom (the scrolling one in the middle).
Node subtitles_layout()
{
    const auto line = [](const char* region, Vec2 position, Vec2 area) {
        auto node = text(region, "", position, area);
        auto shadow = std::make_shared<GuiTextData::TextFx>();
        shadow->distance = {3, 3};
        shadow->color = Color_s(0, 0, 0, 255);
        node->fxArray = {shadow};
        return node;
    };
    return container("subtitles", {line("center", {960, 980}, {1600, 80}), line("left", {500, 980}, {900, 80}),
                                    line("right", {1420, 980}, {900, 80}), line("scrolling", {960, 540}, {1600, 80})});
}

// The skip prompt in the top right corner.
Node skip_prompt_layout()
{
    return container("skip", {text("skip_text", "CUTSCENE_SKIP", {1600, 80}, {560, 56}),
                              quad("skip_plate", {1320, 52}, {560, 56}, Color_s(0, 0, 0, 160))});
}

// A player's column of a stage's result; the survival result's holds only
// the score, which leaves the room below for the enemies met.
constexpr Vec2 playerPanelSize{600, 480};
constexpr Vec2 survivalPlayerPanelSize{600, 260};

// A labelled figure: the label's text id on the left, the value on the
// right, both inside a player's column. A figure is hidden while it is
// negative: a result screen holds -1 for a number it has not revealed yet.
Node figure(const char* name, const char* labelKey, GuiValueEnum value, float y)
{
    auto label = text("label", labelKey, {40 + 160, y}, {320, 48});
    label->align = TextAlignEnum::left;
    auto shown = value_text("value", value, {560 - 100, y}, {200, 48});
    shown->align = TextAlignEnum::right;
    shown->componentArray = {shown->componentArray[0], hide_if_under(value, 0)};
    return container(name, {label, shown});
}

// One player's column of a result: portrait, name, rank and the figures.
Node result_player_layout(const std::vector<Node>& figures, Vec2 panelSize)
{
    auto portrait = sprite("portrait", portraitFramePath, {40, 20}, Color_s::white);
    auto setPortrait = std::make_shared<GuiSetSpriteToValueData>();
    setPortrait->value = GuiValueEnum::playerCharacterPortrait;
    portrait->componentArray = {setPortrait};
    auto name = value_text("name", GuiValueEnum::characterName, {220 + 170, 60}, {340, 56});
    name->align = TextAlignEnum::left;
    auto rank = value_text("rank", GuiValueEnum::playerRank, {220 + 170, 130}, {340, 56});
    rank->align = TextAlignEnum::left;
    std::vector<Node> children = figures;
    children.push_back(name);
    children.push_back(rank);
    children.push_back(portrait);
    children.push_back(quad("plate", {0, 0}, panelSize, plateBlue));
    auto player = container("player", children);
    player->localSize = panelSize;
    return player;
}

// The players' columns (of `panelSize`) from `top` down, one per player:
// one player's in the middle of the screen, several spread across it.
Node players_row(const char* playerLayoutPath, bool survivalResult, float top, Vec2 panelSize)
{
    const auto row = [&](const char* name, float x, float width, std::shared_ptr<GuiComponentData> shownWhen) {
        auto players = std::make_shared<GuiOneChildByPlayerData>();
        players->guiNodeRef.set_Path(String(playerLayoutPath));
        players->hideIfDead = false;
        players->isSurvivalResults = survivalResult;
        auto made = container(name, {});
        made->position = {x, top};
        made->localSize = {width, panelSize.y};
        made->componentArray = {shownWhen, players};
        return made;
    };
    return container("PLAYERS_ROWS", {row("PLAYERS", (1920 - panelSize.x) / 2, panelSize.x,
                                          hide_if_false(GuiValueEnum::onlyOnePlayerHasJoin)),
                                      row("PLAYERS_SPREAD", 40, 1920 - 80,
                                          hide_if_true({GuiValueEnum::onlyOnePlayerHasJoin}))});
}

// Shown by the result screens while the other machines have not answered.
Node waiting_for_players()
{
    return text("WaitingForOtherPlayers", "WAITING_FOR_PLAYERS", {960, 960}, {1000, 56});
}

Node stage_result_layout()
{
    return screen("stage_result", {waiting_for_players(), value_text("stage", GuiValueEnum::stageWithNumber, {960, 100}, {1200, 90}),
                                   figure("time", "RESULT_TIME", GuiValueEnum::stageTime, 200),
                                   figure("total", "RESULT_TOTAL", GuiValueEnum::stageTotalScore, 260),
                                   players_row(stageResultPlayerLayoutPath, false, 420, playerPanelSize)});
}

// The players' columns, then under them the enemies met, four cards a row
// in a window of two rows that scrolls through the rest.
Node survival_result_layout()
{
    constexpr int32_t columns = 4;
    const float width = survivalEncounterPitch.x * columns - 12;
    return screen("survival_result", {waiting_for_players(), text("heading", "SURVIVAL_RESULT", {960, 100}, {1200, 90}),
                                      value_text("stage", GuiValueEnum::stageName, {960, 200}, {1200, 64}),
                                      figure("time", "RESULT_TIME", GuiValueEnum::stageTime, 280),
                                      players_row(survivalResultPlayerLayoutPath, true, 320, survivalPlayerPanelSize),
                                      survival_encounters({(1920 - width) / 2, 604}, columns, 2)});
}

}  // namespace

void add_result_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.loadingScreenGui.Path().str(), loading_layout());
    contents.add<GuiNodeData>(globals.stageStartScreenGui.Path().str(), stage_start_layout());
    contents.add<GuiNodeData>(globals.guiVideoSubTitles.Path().str(), subtitles_layout());
    contents.add<GuiNodeData>(globals.guiSkipCutscene.Path().str(), skip_prompt_layout());
    contents.add<GuiNodeData>(globals.guiStageResult.Path().str(), stage_result_layout());
    contents.add<GuiNodeData>(stageResultPlayerLayoutPath,
                              result_player_layout({figure("score", "RESULT_SCORE", GuiValueEnum::playerBaseScore, 200),
                                                    figure("time_bonus", "RESULT_TIME_BONUS", GuiValueEnum::stageTimeBonus, 250),
                                                    figure("life", "RESULT_LIFE_BONUS", GuiValueEnum::playerLifeBonus, 300),
                                                    figure("star", "RESULT_STAR_BONUS", GuiValueEnum::playerStarBonus, 350),
                                                    figure("player_total", "RESULT_TOTAL", GuiValueEnum::playerScore, 420)},
                                                   playerPanelSize));
    contents.add<GuiNodeData>(globals.guiSurvivalResults.Path().str(), survival_result_layout());
    contents.add<GuiNodeData>(survivalResultPlayerLayoutPath,
                              result_player_layout({figure("score", "RESULT_SCORE", GuiValueEnum::playerScore, 200)},
                                                   survivalPlayerPanelSize));
    contents.add<SpriteData>(portraitFramePath, white_sprite(160, 160));
}

}  // namespace gui_layouts

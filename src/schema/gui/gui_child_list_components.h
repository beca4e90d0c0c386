#pragma once
// Component kinds that give their node children made at run time from
// another GUI layout: one per player, menu entry, boss, objective, command,
// bonus, extra life bar or move star, a number that the program sets, or one
// spawned layout. Every child layout is a path reference (always written);
// none of these records nests a node or component message. Each is a kind
// part of the component message (schema/gui/gui_component_data.h) under its
// number. Defaults are the constructors' values.

#include "core/array.h"
#include "core/color.h"
#include "core/easings.h"
#include "core/int_vec.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/meta_font.h"

#include <cstdint>

// One child per player, or per entry of the survival results.
class GuiOneChildByPlayerData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Hides the child of a player who is no longer in the game.
    bool hideIfDead = true;
    // Children spread evenly across the node's width.
    bool isHud = true;
    // Each child is placed over its player's character.
    bool isArrow = false;
    bool isSurvivalResults = false;
};
KEX_SUBCLASS(GuiOneChildByPlayerData, GuiComponentData, 2,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, hideIfDead),
    KEX_FIELD(3, isHud),
    KEX_FIELD(4, isArrow),
    KEX_FIELD(5, isSurvivalResults),
    KEX_TYPE_LABEL("one child by player"))

// One child per entry of the current menu screen, as a column, row or grid.
class GuiOneChildByMenuEntryData : public GuiComponentData {
public:
    enum class LayoutEnum : int32_t { vertical, horizontal, grid, count };

    AssetRef_s<GuiNodeData> guiNodeRef;
    float extraSpacing = 0.0f;
    // Only the entries of this sub-menu get a child.
    int32_t subMenuId = 0;
    LayoutEnum layout = LayoutEnum::vertical;
    // Put into the children's GUI context, for menus that several
    // controllers navigate at once.
    int32_t controllerId = 0;
    // Columns and rows of the grid layout.
    IntVec2 gridSize{3, 3};
    // 0-based grid positions left empty.
    Array<int32_t> emptySlotArray;
};
KEX_ENUM(GuiOneChildByMenuEntryData::LayoutEnum, vertical, horizontal, grid, count)
KEX_SUBCLASS(GuiOneChildByMenuEntryData, GuiComponentData, 4,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, extraSpacing),
    KEX_FIELD(3, subMenuId),
    KEX_FIELD(4, layout),
    KEX_FIELD(5, controllerId),
    KEX_FIELD(6, gridSize),
    KEX_FIELD(7, emptySlotArray),
    KEX_TYPE_LABEL("one child by menu entry"))

// One child per extra life bar, at most four.
class GuiExtraLifeBarsData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Position step from one bar to the next.
    Vec2 offset;
    // Bar i takes element i modulo the array's length.
    Array<Color_s> colorArray;
};
KEX_SUBCLASS(GuiExtraLifeBarsData, GuiComponentData, 12,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, colorArray),
    KEX_TYPE_LABEL("spawn extra life bar"))

// One child per menu entry, in a list that scrolls by one entry.
class GuiOneScrollableChildByMenuEntryData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Share of one scroll step done per second.
    float scrollSpeed = 5.0f;
    CurveKeyTypeEnum scrollCurveType = CurveKeyTypeEnum::once;
    // Entries in view before the list starts to scroll.
    int32_t verticalElementCount = 0;
};
KEX_SUBCLASS(GuiOneScrollableChildByMenuEntryData, GuiComponentData, 20,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, scrollSpeed),
    KEX_FIELD(3, scrollCurveType),
    KEX_FIELD(4, verticalElementCount),
    KEX_TYPE_LABEL("one scrollable child by menu entry"))

// Instantiates the referenced layout once, updated and drawn with the node.
class GuiNodeSpawnerData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
};
KEX_SUBCLASS(GuiNodeSpawnerData, GuiComponentData, 22,
    KEX_FIELD(1, guiNodeRef),
    KEX_TYPE_LABEL("Gui Node Spawner"))

// One child per player slot, spread over a width.
class GuiPlayerNodeData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    float spaceWidth = 0.0f;
    // The number of children comes from the player count.
    int32_t count = 1;
};
KEX_SUBCLASS(GuiPlayerNodeData, GuiComponentData, 23,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, spaceWidth),
    KEX_FIELD(3, count),
    KEX_TYPE_LABEL("Gui Player Nodes"))

// A row of stars following a count that rises and falls over time.
class GuiMovestarsData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Position step from one star to the next.
    Vec2 offset;
    // Frames taken to gain and to spend one star.
    int32_t gainDuration = 0;
    int32_t spendDuration = 0;
    CurveKeyTypeEnum easing = CurveKeyTypeEnum::once;
    // Above it, one star with a number is shown.
    int32_t max = 3;
};
KEX_SUBCLASS(GuiMovestarsData, GuiComponentData, 59,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, gainDuration),
    KEX_FIELD(4, spendDuration),
    KEX_FIELD(5, easing),
    KEX_FIELD(6, max),
    KEX_TYPE_LABEL("spawn move stars"))

// One child per boss present.
class GuiOneChildPerBossData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Used instead in survival mode.
    AssetRef_s<GuiNodeData> guiNodeRefSurvival;
};
KEX_SUBCLASS(GuiOneChildPerBossData, GuiComponentData, 60,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, guiNodeRefSurvival),
    KEX_TYPE_LABEL("one child per boss"))

// One child per objective of the current task list; fields 5, 8 and 9 are
// unused.
class GuiOneChildPerObjectiveData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    float verticalSpacing = 1.0f;
    // Given to the text of a completed objective.
    AssetRef_s<MetaFont> fontWhenDone{String("GUI/Fonts/fntMenusLight")};
    Color_s fxColorWhenDone = Color_s::black;
    // Frames and scale factor of the stamping effect on completion.
    int32_t stampDuration = 15;
    float stampAmount = 2.0f;
    // The text node in which task hints are printed.
    String tutorialTextBoxName;
};
KEX_SUBCLASS(GuiOneChildPerObjectiveData, GuiComponentData, 89,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, verticalSpacing),
    KEX_FIELD(3, fontWhenDone),
    KEX_FIELD(4, fxColorWhenDone),
    KEX_FIELD(6, stampDuration),
    KEX_FIELD(7, stampAmount),
    KEX_FIELD(10, tutorialTextBoxName),
    KEX_TYPE_LABEL("one child per objective"))

// One child per entry of the recent input commands, at most `maxDisplayed`.
class GuiOneChildPerCommandData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    int32_t maxDisplayed = 15;
    float verticalSpacing = 1.0f;
    // Fade down the list: child i is drawn with alpha 1 - i x totalFadeOut / children.
    float totalFadeOut = 0.0f;
    // Nudge of the list on a new entry (0 none, 1 full), the exponent of its
    // progress, and the frames over which a new press is smoothed.
    float moveNudge = 0.25f;
    float moveEasing = 0.5f;
    int32_t moveLatency = 15;
};
KEX_SUBCLASS(GuiOneChildPerCommandData, GuiComponentData, 90,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, maxDisplayed),
    KEX_FIELD(3, verticalSpacing),
    KEX_FIELD(4, totalFadeOut),
    KEX_FIELD(5, moveNudge),
    KEX_FIELD(6, moveEasing),
    KEX_FIELD(7, moveLatency),
    KEX_TYPE_LABEL("one child per command"))

// One child per bonus of the context's player.
class GuiOneChildByBonusData : public GuiComponentData {
public:
    AssetRef_s<GuiNodeData> guiNodeRef;
    // Step from one child to the next as a factor of the child's size.
    Vec2 extraSpacing = Vec2::right;
    // Bonuses from the results instead of the running game.
    bool fromResults = false;
    // With fromResults: one child per chosen alternative move instead.
    bool altMovesNotBonus = false;
};
KEX_SUBCLASS(GuiOneChildByBonusData, GuiComponentData, 92,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, extraSpacing),
    KEX_FIELD(3, fromResults),
    KEX_FIELD(4, altMovesNotBonus),
    KEX_TYPE_LABEL("one child by bonus"))

// A number of children that the program sets, as a column, row or grid;
// fields 4 and 5 are unused.
class GuiMultiChildrenData : public GuiComponentData {
public:
    enum class LayoutEnum : int32_t { vertical, horizontal, grid, count };

    AssetRef_s<GuiNodeData> guiNodeRef;
    float extraSpacing = 0.0f;
    LayoutEnum layout = LayoutEnum::vertical;
    IntVec2 gridSize{3, 3};
};
KEX_ENUM(GuiMultiChildrenData::LayoutEnum, vertical, horizontal, grid, count)
KEX_SUBCLASS(GuiMultiChildrenData, GuiComponentData, 94,
    KEX_FIELD(1, guiNodeRef),
    KEX_FIELD(2, extraSpacing),
    KEX_FIELD(3, layout),
    KEX_FIELD(6, gridSize),
    KEX_TYPE_LABEL("multi children"))

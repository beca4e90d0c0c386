#pragma once
// Component kinds that move, scale, clip or mirror their node, or set what
// the GUI context holds for the node and its children (character, player
// slot, controller, leaderboard and entry). Each is a kind part of the
// component message (schema/gui/gui_component_data.h) under its number.
// Defaults are the constructors' values.

#include "core/array.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/leaderboard_type_enum.h"

#include <cstdint>
#include <limits>

// Makes the character last hit by the context's player the context's
// character, and shows the node for displayDuration seconds after each hit.
class GuiSetCharacterToLastHitData : public GuiComponentData {
public:
    // Not persisted: a record read back always has 5.0.
    float displayDuration = 5.0f;
};
KEX_SUBCLASS(GuiSetCharacterToLastHitData, GuiComponentData, 10,
    KEX_TYPE_LABEL("set character to last hit"))

// Clips the drawing of its node and children to a rectangle in the node's space.
class GuiScissorData : public GuiComponentData {
public:
    Rect_s scissorRect{0.0f, 0.0f, 100.0f, 100.0f};
};
KEX_SUBCLASS(GuiScissorData, GuiComponentData, 21,
    KEX_FIELD(1, scissorRect),
    KEX_TYPE_LABEL("Scissor"))

// Moves its node horizontally to the mark of one challenge star on a bar
// of maxBarSize.
class GuiXOffsetWithStarIdData : public GuiComponentData {
public:
    int32_t starId = 0;
    int32_t maxBarSize = 0;
};
KEX_SUBCLASS(GuiXOffsetWithStarIdData, GuiComponentData, 36,
    KEX_FIELD(1, starId),
    KEX_FIELD(2, maxBarSize),
    KEX_TYPE_LABEL("X offset with star id"))

// Sets the context's player slot for its node and children.
class GuiSetPlayerSlotContextData : public GuiComponentData {
public:
    int32_t playerNum = 0;
};
KEX_SUBCLASS(GuiSetPlayerSlotContextData, GuiComponentData, 53,
    KEX_FIELD(1, playerNum),
    KEX_TYPE_LABEL("Set player slot context"))

// Moves its node to one player's place for the current number of players;
// field 1 is unused.
class GuiSetPositionWithPlayerCountData : public GuiComponentData {
public:
    int32_t playerId = 0;
    // Hides the node while that player's slot has no controller.
    bool isPlayerAnimatedSprite = false;
};
KEX_SUBCLASS(GuiSetPositionWithPlayerCountData, GuiComponentData, 54,
    KEX_FIELD(2, playerId),
    KEX_FIELD(3, isPlayerAnimatedSprite),
    KEX_TYPE_LABEL("Set position with player count"))

// Gives the context the leaderboards a screen offers and selects the item of
// the current one.
class GuiSetLeaderboardContextData : public GuiComponentData {
public:
    // A new item has neither id nor name.
    struct LeaderboardItem_s {
        String leaderBoardId;
        String leaderBoardDisplayName;
    };

    Array<LeaderboardItem_s> leaderboardList = Array<LeaderboardItem_s>(0);
};
KEX_STRUCT(GuiSetLeaderboardContextData::LeaderboardItem_s,
    KEX_FIELD(1, leaderBoardId),
    KEX_FIELD(2, leaderBoardDisplayName),
    KEX_PROTO_ROOT)
KEX_SUBCLASS(GuiSetLeaderboardContextData, GuiComponentData, 55,
    KEX_FIELD(1, leaderboardList),
    KEX_TYPE_LABEL("Set leaderboard context"))

// Puts the score and player ids of one entry of the context's leaderboard
// into the context.
class GuiSetLeaderboardEntryInfoData : public GuiComponentData {
public:
    int32_t rankId = 0;
    platform::LeaderboardTypeEnum type = platform::LeaderboardTypeEnum::global;
};
KEX_SUBCLASS(GuiSetLeaderboardEntryInfoData, GuiComponentData, 56,
    KEX_FIELD(1, rankId),
    KEX_FIELD(2, type),
    KEX_TYPE_LABEL("Set leaderboard entry info"))

// Moves its node vertically with the camera.
class GuiYOffsetToPlayfieldData : public GuiComponentData {};
KEX_SUBCLASS(GuiYOffsetToPlayfieldData, GuiComponentData, 62,
    KEX_TYPE_LABEL("Y offset to playfield"))

// Scales its node by a GUI value: baseValue + value x multiplier with
// ignoreComboStuff, else with the combo counter's bump, shake and levels.
class GuiScaleWithValueData : public GuiComponentData {
public:
    float baseValue = 1.0f;
    GuiValueEnum value = GuiValueEnum::characterLife;
    float multiplier = 0.1f;
    // Scale approached as the value grows.
    float maxValue = std::numeric_limits<float>::max();
    float onChangeAddedFactor = 1.0f;
    // Frames.
    float onChangeTimer = 15.0f;
    float maxValueFactorIn3P4P = 1.0f;
    float vibrationFactor = 1.0f;
    float levelScaleUp = 1.5f;
    bool isComboResult = false;
    bool ignoreComboStuff = false;
};
KEX_SUBCLASS(GuiScaleWithValueData, GuiComponentData, 63,
    KEX_FIELD(1, baseValue),
    KEX_FIELD(2, value),
    KEX_FIELD(3, multiplier),
    KEX_FIELD(4, maxValue),
    KEX_FIELD(5, onChangeAddedFactor),
    KEX_FIELD(6, onChangeTimer),
    KEX_FIELD(7, maxValueFactorIn3P4P),
    KEX_FIELD(8, vibrationFactor),
    KEX_FIELD(9, levelScaleUp),
    KEX_FIELD(10, isComboResult),
    KEX_FIELD(11, ignoreComboStuff),
    KEX_TYPE_LABEL("Scale with value"))

// Moves its node by a GUI value times `multiplier`; field 1 is unused.
class GuiOffsetWithValueData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
    Vec2 multiplier = Vec2::one;
};
KEX_SUBCLASS(GuiOffsetWithValueData, GuiComponentData, 69,
    KEX_FIELD(2, value),
    KEX_FIELD(3, multiplier),
    KEX_TYPE_LABEL("Offset with value"))

// On the character selection, moves one player's node aside by baseOffset
// per earlier player with the same choice.
class GuiSetOffsetWithMultiSelectData : public GuiComponentData {
public:
    float baseOffset = 15.0f;
    int32_t playerNum = 0;
};
KEX_SUBCLASS(GuiSetOffsetWithMultiSelectData, GuiComponentData, 70,
    KEX_FIELD(1, baseOffset),
    KEX_FIELD(2, playerNum),
    KEX_TYPE_LABEL("X offset with multiselect"))

// Sets the context's controller id for its node and children.
class GuiSetControllerData : public GuiComponentData {
public:
    int32_t controllerId = 0;
};
KEX_SUBCLASS(GuiSetControllerData, GuiComponentData, 82,
    KEX_FIELD(1, controllerId),
    KEX_TYPE_LABEL("Set controller Id"))

// Another scale for its node in four-player games.
class GuiSetScaleIn4PData : public GuiComponentData {
public:
    float scale = 1.0f;
};
KEX_SUBCLASS(GuiSetScaleIn4PData, GuiComponentData, 85,
    KEX_FIELD(1, scale),
    KEX_TYPE_LABEL("set scale in 4P"))

// Mirrors its node horizontally.
class GuiFlipXData : public GuiComponentData {};
KEX_SUBCLASS(GuiFlipXData, GuiComponentData, 86,
    KEX_TYPE_LABEL("Flip X"))

// Makes one boss of a double boss (0 left, 1 right) the context's character.
class GuiSetCharacterToBossData : public GuiComponentData {
public:
    int32_t bossId = 0;
};
KEX_SUBCLASS(GuiSetCharacterToBossData, GuiComponentData, 87,
    KEX_FIELD(1, bossId),
    KEX_TYPE_LABEL("Set character to boss"))

// On the character selection, shows its node only in the alternative-move
// menu and points the "MOVE MENU" child list at the player's sub-menu.
class GuiSetMenuEntryToSubMenuEntryData : public GuiComponentData {};
KEX_SUBCLASS(GuiSetMenuEntryToSubMenuEntryData, GuiComponentData, 93,
    KEX_TYPE_LABEL("Set menu entry to submenu entry"))

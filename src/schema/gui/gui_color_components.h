#pragma once
// Component kinds that carry colours for their node: a fixed colour, a colour
// per GUI value, challenge-star, selection, menu-entry, character-selection,
// controller and best-combo colours. Every colour is a Color_s value, always
// written. Each is a kind part of the component message
// (schema/gui/gui_component_data.h) under its number. Defaults are the
// constructors' values.

#include "core/array.h"
#include "core/color.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"

#include <cstdint>
#include <memory>

// Carries one colour.
class GuiSetColorData : public GuiComponentData {
public:
    Color_s value;
};
KEX_SUBCLASS(GuiSetColorData, GuiComponentData, 6,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set color"))

// Gives its node the colour of the first state whose GUI value is true.
class GuiColorSwitchData : public GuiComponentData {
public:
    class ColorState {
    public:
        GuiValueEnum value = GuiValueEnum::characterLife;
        Color_s color;
    };

    Array<std::shared_ptr<ColorState>> colorStateArray;
};
KEX_CLASS(GuiColorSwitchData::ColorState,
    KEX_FIELD(1, value),
    KEX_FIELD(2, color),
    KEX_PROTO_ROOT)
KEX_SUBCLASS(GuiColorSwitchData, GuiComponentData, 25,
    KEX_FIELD(1, colorStateArray),
    KEX_TYPE_LABEL("Color Switch"))

// While a challenge runs, colours its node by whether the score reaches one star.
class GuiChallengeStarColorData : public GuiComponentData {
public:
    int32_t starId = 0;
    Color_s winnableColor;
    Color_s failedColor;
};
KEX_SUBCLASS(GuiChallengeStarColorData, GuiComponentData, 37,
    KEX_FIELD(1, starId),
    KEX_FIELD(2, winnableColor),
    KEX_FIELD(3, failedColor),
    KEX_TYPE_LABEL("Challenge star color"))

// On a menu screen, colours its node `selected` once the player has validated
// the node's entry (or, with usePlayerSlotContext, the context's slot has its
// character selected), else `highlighted`.
class GuiSetColorIfSelectedData : public GuiComponentData {
public:
    // No effect at run time.
    bool defaultColors = true;
    int32_t playerNum = 0;
    Color_s highlighted;
    Color_s selected;
    bool usePlayerSlotContext = false;
};
KEX_SUBCLASS(GuiSetColorIfSelectedData, GuiComponentData, 45,
    KEX_FIELD(1, defaultColors),
    KEX_FIELD(2, playerNum),
    KEX_FIELD(3, highlighted),
    KEX_FIELD(4, selected),
    KEX_FIELD(5, usePlayerSlotContext),
    KEX_TYPE_LABEL("Set color if selected"))

// On a menu screen, colours its node by its entry's state; `inactive` (a
// locked entry) comes first.
class GuiSetColorIfMenuEntryIsSelectedData : public GuiComponentData {
public:
    Color_s selectedColor;
    Color_s unselectedColor;
    Color_s inactive;
};
KEX_SUBCLASS(GuiSetColorIfMenuEntryIsSelectedData, GuiComponentData, 52,
    KEX_FIELD(1, selectedColor),
    KEX_FIELD(2, unselectedColor),
    KEX_FIELD(3, inactive),
    KEX_TYPE_LABEL("Set menu entry color"))

// On a menu screen, tints a locked entry's node, or mixes in the colours of
// the players on the entry by `strength`.
class GuiSetColorToCharSelectionData : public GuiComponentData {
public:
    bool onlyIfSelected = false;
    float strength = 1.0f;
    Color_s lockedTint = Color_s::transparent;
    bool onlyIfLocked = false;
};
KEX_SUBCLASS(GuiSetColorToCharSelectionData, GuiComponentData, 67,
    KEX_FIELD(1, onlyIfSelected),
    KEX_FIELD(2, strength),
    KEX_FIELD(3, lockedTint),
    KEX_FIELD(4, onlyIfLocked),
    KEX_TYPE_LABEL("Set color to character selection"))

// Colours its node with a player number's pad colour (-1: the context's
// player), or with colorIfDisconnected.
class GuiSetColorToControllerData : public GuiComponentData {
public:
    int32_t controllerId = 0;
    bool onlyIfConnected = false;
    Color_s colorIfDisconnected;
};
KEX_SUBCLASS(GuiSetColorToControllerData, GuiComponentData, 81,
    KEX_FIELD(1, controllerId),
    KEX_FIELD(2, onlyIfConnected),
    KEX_FIELD(3, colorIfDisconnected),
    KEX_TYPE_LABEL("Set color to controller"))

// Colours its node with the colour of the combo level the best combo reaches.
class GuiSetColorToBestComboData : public GuiComponentData {};
KEX_SUBCLASS(GuiSetColorToBestComboData, GuiComponentData, 91,
    KEX_TYPE_LABEL("set color to best combo"))

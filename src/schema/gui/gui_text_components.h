#pragma once
// Component kinds that act on the text of their node: value texts, timers,
// online names, player numbers, locked texts, a forced language and sets of
// texts. Each is a kind part of the component message
// (schema/gui/gui_component_data.h) under its number, labelled as the GUI
// editor shows it. Defaults are the constructors' values.

#include "core/color.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"

#include <cstdint>

// Shows the text of a GUI value, renewed when the value changes.
class GuiSetTextToValueData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetTextToValueData, GuiComponentData, 1,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set text"))

// Sets the time of its node (of any kind) to the cursor of a GUI value.
class GuiSetTimerData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetTimerData, GuiComponentData, 16,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set timer"))

// Shows the display name of an online player.
class GuiShowDisplayableNameData : public GuiComponentData {
public:
    // True: the player of the binding context's player slot; false: the
    // context's player.
    bool playerIdFromSlotContext = false;
    // Kept with the record; the component does not read it.
    bool displayPing = false;
};
KEX_SUBCLASS(GuiShowDisplayableNameData, GuiComponentData, 30,
    KEX_FIELD(1, playerIdFromSlotContext),
    KEX_FIELD(2, displayPing),
    KEX_TYPE_LABEL("Show Machine Id Displayable Name"))

// Shows a player number ("1P", ...) for a screen position of a menu.
class GuiSetPlayerNumberTextData : public GuiComponentData {
public:
    int32_t screenOrder = 0;
};
KEX_SUBCLASS(GuiSetPlayerNumberTextData, GuiComponentData, 50,
    KEX_FIELD(1, screenOrder),
    KEX_TYPE_LABEL("Set player number text"))

// Replaces the text and tints the node while the current menu entry is locked.
class GuiSetLockedTextData : public GuiComponentData {
public:
    String lockedText;
    Color_s colorize = Color_s::white;
};
KEX_SUBCLASS(GuiSetLockedTextData, GuiComponentData, 77,
    KEX_FIELD(1, lockedText),
    KEX_FIELD(2, colorize),
    KEX_TYPE_LABEL("set locked text"))

// Draws its node's texts in the language that the current menu entry's user
// data names.
class GuiForceTextLanguageData : public GuiComponentData {};
KEX_SUBCLASS(GuiForceTextLanguageData, GuiComponentData, 78,
    KEX_TYPE_LABEL("force text language"))

// Draws a set of node instances that its run-time instance holds.
class GuiMultiTextData : public GuiComponentData {};
KEX_SUBCLASS(GuiMultiTextData, GuiComponentData, 88,
    KEX_TYPE_LABEL("multitext"))

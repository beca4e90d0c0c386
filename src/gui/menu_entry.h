#pragma once
// MenuEntry: one entry of a menu screen's list, as the GUI shows it. The
// menus (program layer) derive their entries from it and fill what the
// layouts show: the text, the two sprites, the highlight, an optional text
// for the move-list popup, and, for the value selectors, the option.
//
// SelectorMenuEntry<T>: an entry choosing a value of type T; the GUI shows
// `OptionToString(Value)`. The percentage and picker selectors are integer
// selectors of their own kinds. `option_type` says which kind an entry is
// for the layouts (0 a plain entry, 1 a selector of any other type, 2 a
// Boolean, 3 a pad button, 4 a percentage, 5 a picker selector); only the
// exact generic selector answers 1, so a menu's own derived entry reads 0.
//
// Main thread only.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/game_pad_enums.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <typeinfo>

class MenuEntry {
public:
    virtual ~MenuEntry() = default;

    String text;
    AssetRef_s<SpriteData> sprite;
    AssetRef_s<SpriteData> sprite2;
    bool isHilighted = false;
    // The second text of the move-list popup; none for most entries.
    String moveListExtraText;

    virtual String DebugText() const { return String(); }
    virtual String OptionText() const { return String(); }
    virtual int32_t ValueIndex() const { return 0; }
    virtual int32_t option_type() const { return 0; }
    // The option text of an integer selector (or of its kinds); none otherwise.
    virtual std::optional<String> integer_option_text() const { return std::nullopt; }
};

template <class T>
class SelectorMenuEntry : public MenuEntry {
public:
    T Value{};
    std::function<String(const T&)> OptionToString;

    String OptionText() const override { return OptionToString ? OptionToString(Value) : String(); }
    int32_t option_type() const override;
    std::optional<String> integer_option_text() const override;
};

class PercentageSelectorMenuEntry : public SelectorMenuEntry<int32_t> {
public:
    int32_t option_type() const override { return 4; }
};

class PickerSelectorMenuEntry : public SelectorMenuEntry<int32_t> {
public:
    int32_t option_type() const override { return 5; }
};

template <class T>
int32_t SelectorMenuEntry<T>::option_type() const
{
    if constexpr (std::is_same_v<T, bool>) return typeid(*this) == typeid(SelectorMenuEntry<bool>) ? 2 : 0;
    if constexpr (std::is_same_v<T, GamePadButtonEnum>)
        return typeid(*this) == typeid(SelectorMenuEntry<GamePadButtonEnum>) ? 3 : 0;
    return typeid(*this) == typeid(SelectorMenuEntry<T>) ? 1 : 0;
}

template <class T>
std::optional<String> SelectorMenuEntry<T>::integer_option_text() const
{
    if constexpr (std::is_same_v<T, int32_t>) {
        return OptionToString ? OptionToString(Value) : String();
    }
    return std::nullopt;
}

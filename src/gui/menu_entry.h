#pragma once
// MenuEntry: one line of a menu screen's list (the menu screens live in the
// program layer): a text, two pictures, the action run when it is selected,
// an optional unlock condition, explicit neighbours for the cursor (-1: none)
// and the group (`subMenuId`) whose list component shows it. The entry keeps
// no GUI state; the layouts read it through the binding context.
//
// select: nothing without an action; the action with the selecting source
// when the entry is unlocked; otherwise the condition's locked reason in an
// OK box (nothing when the condition gives none). Conditions are evaluated
// and boxes opened by the program, through menu_entry_links.h.
//
// SelectorMenuEntry<T>: an entry that edits one field of a record in place
// (menu_entry_binding.h finds it by name in the record model's member table
// when the entry is built). `Value()` reads the field; `set_Value` writes it
// and then calls `valueChangedDelegate`, also when nothing changed. Left and
// right step through `optionList` and stop at its ends (posting
// "menu_option_change_left"/"_right"); select cycles and wraps. `end_init`
// settles the field on the first offered value when it holds none of them.
// The options must not be empty once `end_init` has run. PercentageSelector
// and PickerSelector are integer selectors of their own kinds; a picker's
// value changes only through its own action.
//
// `option_type` says which kind an entry is for the layouts (0 a plain
// entry, 1 a selector of any other type, 2 a Boolean, 3 a pad button, 4 a
// percentage, 5 a picker selector); only the exact generic selector answers
// 1, so a menu's own derived entry reads 0. `modifies_value` is true for the
// kinds 1 to 4, whose select label reads "modify".
//
// Main thread only; reading or stepping a bound value allocates nothing.

#include "core/string.h"
#include "gui/menu_entry_binding.h"
#include "persistence/asset_ref.h"
#include "platform/audio.h"
#include "platform/main_text.h"
#include "schema/game_pad_enums.h"
#include "schema/gui/gui_text_data.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class GameCondition;

class MenuEntry {
public:
    MenuEntry() = default;
    explicit MenuEntry(String text_) : text(std::move(text_)) {}
    virtual ~MenuEntry() = default;

    // What the screen attaches to the entry for itself and its layout: a
    // shared record of any type (a move's notation as a String, a
    // leaderboard or lobby row), read back by its type through user_data_as.
    std::any userData;
    String text;
    Array<std::shared_ptr<GuiTextData::Insertable>> buttonArray;
    AssetRef_s<SpriteData> sprite;
    AssetRef_s<SpriteData> sprite2;
    std::function<void(int32_t controllerId)> selectedAction;
    std::shared_ptr<GameCondition> unlockCondition;
    bool isHilighted = false;
    int32_t menuLeftId = -1;
    int32_t menuRightId = -1;
    int32_t menuUpId = -1;
    int32_t menuDownId = -1;
    bool noLeftRightSelection = false;
    int32_t subMenuId = 0;
    String overrideSelectionAudioEvent;

    // The user data when it is a shared T; none for another type or none.
    template <class T>
    std::shared_ptr<T> user_data_as() const
    {
        const auto* value = std::any_cast<std::shared_ptr<T>>(&userData);
        return value ? *value : nullptr;
    }

    bool IsLocked() const;
    virtual String OptionText() const { return String(); }
    virtual int32_t ValueIndex() const { return 0; }
    virtual int32_t OptionCount() const { return 0; }
    virtual String DebugText() const { return text; }
    virtual void select(int32_t controllerId);
    virtual void on_left() {}
    virtual void on_right() {}

    virtual int32_t option_type() const { return 0; }
    bool modifies_value() const
    {
        const int32_t type = option_type();
        return type >= 1 && type <= 4;
    }
    // The option text of an integer selector (or of its kinds); none otherwise.
    virtual std::optional<String> integer_option_text() const { return std::nullopt; }
    // The language code an entry of the language menu carries as its user
    // data (GuiForceTextLanguage draws the entry in it); none for others.
    virtual String language_code() const { return String(); }
};

template <class T>
class SelectorMenuEntry : public MenuEntry {
public:
    using OptionToStringDelegate = std::function<String(const T&)>;
    using ValueChangedDelegate = std::function<void(const T&)>;

    SelectorMenuEntry();

    std::vector<T> optionList;
    OptionToStringDelegate OptionToString = &menu_entry_binding::plain_text<T>;
    ValueChangedDelegate valueChangedDelegate = [](const T&) {};
    bool canUseLeftRightToChangeValue = true;
    const MemberInfo* fieldToSet = nullptr;
    Object objectToSet;

    // Binds the field `fieldName` of `type` (the object's own run-time type
    // when none is given) in `object`; ArgumentException when the type has
    // no such field of type T.
    void bind(Object object, const Type* type, std::string_view fieldName)
    {
        fieldToSet = &menu_entry_binding::find_field(type ? type : object.type(), fieldName, menu_entry_binding::value_type<T>());
        objectToSet = std::move(object);
    }

    T Value() const { return menu_entry_binding::read<T>(fieldToSet, objectToSet); }
    void set_Value(const T& value)
    {
        menu_entry_binding::write<T>(fieldToSet, objectToSet, value);
        valueChangedDelegate(value);
    }

    String OptionText() const override { return OptionToString(Value()); }
    int32_t ValueIndex() const override
    {
        const T value = Value();
        for (size_t i = 0; i < optionList.size(); ++i)
            if (optionList[i] == value) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t OptionCount() const override { return static_cast<int32_t>(optionList.size()); }
    String DebugText() const override { return main_::get_string(switcherKey(), text, OptionText()); }
    void on_left() override { step(-1, leftEvent()); }
    void on_right() override { step(1, rightEvent()); }

    // Settles the field on an offered value (the first when it holds none).
    SelectorMenuEntry& end_init()
    {
        set_option(std::max(ValueIndex(), 0));
        return *this;
    }

    int32_t option_type() const override;
    std::optional<String> integer_option_text() const override;

protected:
    void set_option(int32_t index) { set_Value(optionList.at(static_cast<size_t>(index))); }

private:
    static const String& switcherKey()
    {
        static const String key("OPT_SWITCHER");
        return key;
    }
    static std::string_view leftEvent() { return "menu_option_change_left"; }
    static std::string_view rightEvent() { return "menu_option_change_right"; }

    void step(int32_t direction, std::string_view event)
    {
        if (!canUseLeftRightToChangeValue) return;
        audio::post_event(event);
        const int32_t last = OptionCount() - 1;
        set_option(std::clamp(ValueIndex() + direction, 0, std::max(last, 0)));
    }
};

template <class T>
SelectorMenuEntry<T>::SelectorMenuEntry() : MenuEntry(String(""))
{
    selectedAction = [this](int32_t) {
        const int32_t next = ValueIndex() + 1;
        set_option(next >= OptionCount() ? 0 : next);
    };
}

// An integer range from min to max by step, shown as a percentage.
class PercentageSelectorMenuEntry : public SelectorMenuEntry<int32_t> {
public:
    PercentageSelectorMenuEntry() = default;
    PercentageSelectorMenuEntry(int32_t step, int32_t min, int32_t max);
    int32_t option_type() const override { return 4; }
};

// An index into a list, changed only by the entry's own action.
class PickerSelectorMenuEntry : public SelectorMenuEntry<int32_t> {
public:
    PickerSelectorMenuEntry() { canUseLeftRightToChangeValue = false; }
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
        return OptionToString(Value());
    }
    return std::nullopt;
}

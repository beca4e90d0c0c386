#pragma once
// MenuScreen: the base of every list-driven screen. It keeps the entry list
// (gui/menu_entry.h) with a cursor, moves the cursor with the four menu
// directions and key repeat, runs the select and cancel actions in the three
// navigation modes, optionally delays a select until the closing transition
// has run, skips locked entries on request and plays the menu sounds. It
// never draws an entry: the GUI layout shows the list through the binding
// context.
//
// Input, once per tick through handle_input, by navigation mode: `open`
// reads sources 0-4 for player 0, each source acting in turn (two pads
// moving in one tick move the cursor twice); `simultaneousPlayers` reads
// sources 0-4 each for the local player that uses it (player 0 when none
// does); `simultaneousControllers` reads pads 0-3, each as its own player.
//
// Key repeat is counted per source: a direction fires on its press, then 21
// ticks later and every 6 ticks after; two directions held together count
// twice a tick. Cursor moves wrap at both ends; in a horizontal menu
// (`useLefRight`) up and down follow only explicit neighbours. Left and right
// on a vertical menu's selector change its value, not the cursor.
//
// Failures: a mode other than `open` whose screen does not override the
// cursor operations raises NotImplementedException. A cursor that a screen
// set outside its list selects nothing and logs (an index is never used
// unchecked).
//
// Entry builders (add_menu_entry...): append a new entry and answer it; a
// selector is bound by field name when built (ArgumentException for a field
// the object's type does not have), given its options and settled with
// end_init. A selector without options is refused (ArgumentException):
// screens leave such entries out and report the data.
//
// Main thread only. A steady tick allocates nothing: labels are only
// reassigned when their text changes, and moves and selector steps make no
// new objects.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/array.h"
#include "core/exceptions.h"
#include "core/list.h"
#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "gui/menu_entry.h"
#include "persistence/type_of.h"
#include "platform/main_text.h"
#include "schema/online_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class GameCondition;

namespace program {

// The object whose field a selector edits: any record held by a shared
// pointer converts to it.
struct BoundObject {
    Object object;
    BoundObject(Object object_) : object(std::move(object_)) {}
    template <class O>
    BoundObject(const std::shared_ptr<O>& record) : object(box(record))
    {
    }
};

class MenuScreen : public GameScreen {
public:
    using SubmenuEnum = ::MenuScreen::SubmenuEnum;

    struct MenuController_s {
        int32_t directionFrameCounter = 0;
    };

    static constexpr int32_t directionFrameBeforeReset = 15;
    static constexpr int32_t directionFrameReset = 6;
    // Moves looking for an unlocked entry before the cursor stays.
    static constexpr int32_t maxLockedSkips = 16;
    // Extra moves of the demo configuration looking for a selectable entry.
    static constexpr int32_t maxDemoSkips = 5;

    MenuScreen();
    MenuScreen(const String& titleKey, const String& subTitleKey);

    // The entries in display order; an entry's index is its id everywhere
    // (cursor, neighbours, GUI). The GUI reads it as menuEntryList().
    List<std::shared_ptr<MenuEntry>> entryList = List<std::shared_ptr<MenuEntry>>::make();
    bool useLefRight = false;
    bool overrideCancelButton = false;
    int32_t selectedMenuEntryId = 0;
    std::array<MenuController_s, 5> menuControllerArray{};
    int32_t transitionOutDuration = 0;
    bool skipLockedEntries = false;
    int32_t transitionOutPlayerId = 0;
    int32_t transitionOutControllerId = 0;

    bool IsMultiControlled() const { return navigationMode == NavigationMode::open; }

    // What the GUI reads.
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entryList; }
    int32_t get_selected_menu_entry_id(int32_t playerId) const override;
    std::vector<int32_t> get_player_ids_for_menu_entry(int32_t menuEntryId, bool onlyValidated) const override;

    virtual void set_menu_entry_selected(int32_t menuEntryId, int32_t playerId);
    virtual bool menu_entry_can_be_selected(int32_t /*menuEntryId*/, int32_t /*playerId*/) { return true; }
    bool is_menu_entry_locked(int32_t /*menuEntryId*/) override { return false; }
    bool is_current_menu_entry_validated(int32_t /*playerId*/) const override { return false; }
    virtual bool can_change_menu_entry(int32_t /*playerId*/) { return true; }
    virtual bool validate_select_menu_event(int32_t /*controllerId*/) { return true; }
    virtual bool validate_cancel_menu_event(int32_t /*controllerId*/) { return true; }
    virtual void on_cancel();

    void handle_input() override;
    void on_transition_out_timer_end() override;

    void handle_inputs(int32_t controllerId, int32_t playerId);
    bool is_repeat_pressed(int32_t controllerId, ActionEnum action);
    void check_directional_input(int32_t controllerId, ActionEnum action, ActionEnum& result);
    void apply_action(ActionEnum action, int32_t& menuEntryId);
    bool is_menu_entry_selected(int32_t menuEntryId, int32_t playerId) const
    {
        return get_selected_menu_entry_id(playerId) == menuEntryId;
    }
    static int32_t get_player_id(MachineId_s machineId, int32_t controllerId);

    // The entry at `id`, none outside the list.
    MenuEntry* entry_at(int32_t id) const;
    int32_t entry_count() const { return entryList.Count(); }

    // Builders.
    MenuEntry& add_menu_entry(const String& text, std::function<void(int32_t)> action, int32_t subMenuId);
    MenuEntry& add_menu_entry(const String& text, int32_t subMenuId, std::shared_ptr<GameCondition> condition,
                              std::function<void(int32_t)> action);
    template <class T>
    MenuEntry& add_menu_entry_add_screen(const String& text, int32_t subMenuId, std::shared_ptr<GameCondition> condition)
    {
        return add_menu_entry(text, subMenuId, std::move(condition),
                              [](int32_t) { program::get_ScreenManager().add_screen(std::make_shared<T>()); });
    }
    template <class T>
    SelectorMenuEntry<T>& add_menu_entry_selector(const String& text, BoundObject obj, const Type* type,
                                                  std::string_view fieldName, int32_t subMenuId)
    {
        return append(bound(std::make_shared<SelectorMenuEntry<T>>(), text, obj, type, fieldName, subMenuId));
    }
    template <class T>
    SelectorMenuEntry<T>& add_menu_entry_selector(const String& text, BoundObject obj, std::string_view fieldName,
                                                  int32_t subMenuId)
    {
        return add_menu_entry_selector<T>(text, std::move(obj), nullptr, fieldName, subMenuId);
    }
    SelectorMenuEntry<bool>& add_menu_entry_checkbox(const String& text, BoundObject obj, const Type* type,
                                                     std::string_view fieldName, int32_t subMenuId);
    SelectorMenuEntry<bool>& add_menu_entry_checkbox(const String& text, BoundObject obj, std::string_view fieldName,
                                                     int32_t subMenuId)
    {
        return add_menu_entry_checkbox(text, std::move(obj), nullptr, fieldName, subMenuId);
    }
    PercentageSelectorMenuEntry& add_menu_entry_percentage(const String& text, BoundObject obj, std::string_view fieldName,
                                                           int32_t step, int32_t min, int32_t max, int32_t subMenuId);
    SelectorMenuEntry<int32_t>& add_menu_entry_int(const String& text, BoundObject obj, std::string_view fieldName,
                                                   int32_t min, int32_t max, int32_t subMenuId);
    SelectorMenuEntry<String>& add_menu_entry_string(const String& text, BoundObject obj, std::string_view fieldName,
                                                     const Array<String>& options, int32_t subMenuId);
    template <class T>
    SelectorMenuEntry<T>& add_menu_entry_enum(const String& text, BoundObject obj, std::string_view fieldName,
                                              int32_t subMenuId, const std::function<bool(T)>& filter)
    {
        auto entry = bound(std::make_shared<SelectorMenuEntry<T>>(), text, obj, nullptr, fieldName, subMenuId);
        std::vector<EnumValue> values = type_of<T>()->enumValues;
        std::stable_sort(values.begin(), values.end(), [](const EnumValue& a, const EnumValue& b) { return a.value < b.value; });
        for (const EnumValue& value : values)
            if (!filter || filter(static_cast<T>(value.value))) entry->optionList.push_back(static_cast<T>(value.value));
        entry->OptionToString = [](const T& value) { return main_::get_string(enum_key(type_of<T>(), static_cast<int64_t>(value))); };
        return append(settled(entry));
    }
    template <class T>
    SelectorMenuEntry<int32_t>& add_menu_entry_array_index(const String& text, BoundObject obj, std::string_view fieldName,
                                                           const Array<T>& items, int32_t subMenuId)
    {
        auto entry = bound(std::make_shared<SelectorMenuEntry<int32_t>>(), text, obj, nullptr, fieldName, subMenuId);
        for (int32_t i = 0; i < (items.is_null() ? 0 : items.Length()); ++i) entry->optionList.push_back(i);
        entry->OptionToString = [items](const int32_t& index) { return item_name(utils::try_get_or_clamp_index_at(items, index)); };
        return append(settled(entry));
    }
    template <class T>
    PickerSelectorMenuEntry& add_menu_entry_picker(const String& text, BoundObject obj, std::string_view fieldName,
                                                   const List<T>& items, std::function<void(int32_t)> action,
                                                   int32_t subMenuId)
    {
        auto entry = bound(std::make_shared<PickerSelectorMenuEntry>(), text, obj, nullptr, fieldName, subMenuId);
        entry->selectedAction = std::move(action);
        for (int32_t i = 0; i < (items.is_null() ? 0 : items.Count()); ++i) entry->optionList.push_back(i);
        settled(entry);
        entry->OptionToString = [items](const int32_t& index) { return item_name(utils::try_get_or_clamp_index_at(items, index)); };
        return append(entry);
    }

    // The text key of an enumeration value: the type's own name and the
    // value's, upper-cased ("GRAPHICSQUALITYENUM_HIGH").
    static String enum_key(const Type* type, int64_t value);
    // What an item shows: the text of its display-name key when it is named,
    // else the text of its plain form.
    template <class T>
    static String item_name(const T& item)
    {
        if constexpr (type_build::shared_ptr_traits<T>::value) {
            using C = typename type_build::shared_ptr_traits<T>::element;
            if constexpr (requires(C& named) { String(named.Name()); }) {
                if (item) return main_::get_string(item->Name());
            }
            return main_::get_string(item ? reflection_name(box(item)) : String(""));
        } else {
            return main_::get_string(menu_entry_binding::plain_text(item));
        }
    }

protected:
    // Assigns a label only when its text changed, so a steady tick keeps the handle.
    static void set_label(String& label, const String& text)
    {
        if (label.is_null() != text.is_null() || (!label.is_null() && label.str() != text.str())) label = text;
    }

private:
    static String reflection_name(const Object& item);

    template <class E>
    static std::shared_ptr<E> bound(std::shared_ptr<E> entry, const String& text, const BoundObject& obj, const Type* type,
                                    std::string_view fieldName, int32_t subMenuId)
    {
        entry->text = text;
        entry->subMenuId = subMenuId;
        entry->bind(obj.object, type, fieldName);
        return entry;
    }
    template <class E>
    static std::shared_ptr<E> settled(std::shared_ptr<E> entry)
    {
        if (entry->optionList.empty())
            throw ArgumentException("The selector \"" + std::string(entry->text.view_or_empty()) + "\" offers no value.");
        entry->end_init();
        return entry;
    }
    template <class E>
    E& append(std::shared_ptr<E> entry)
    {
        E& result = *entry;
        entryList.Add(std::move(entry));
        return result;
    }
    void select_entry(int32_t controllerId, int32_t playerId);
    void set_select_label(const String& key);

    // The demo configuration does not change while a screen lives.
    bool demoConfiguration = false;
    const String* selectLabelKey = nullptr;
    String selectLabelLanguage;
};

}  // namespace program

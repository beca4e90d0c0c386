#pragma once
// What the pad and keyboard binding screens share: the rows of a block's two
// middle sets (the normal bindings and options, and the read-only legacy
// explanation), the pictures an entry's text carries, the exchange of the
// shown and the stored middle set, the swap that keeps two actions off one
// button or key, and the rule that keeps one way of doing a star move on.
//
// A block is head entries, eight middle entries, tail entries; the middle
// set not shown is kept aside by the screen so that a legacy switch can put
// it back with its values.
//
// Main thread only.

#include "core/list.h"
#include "core/record.h"
#include "core/string.h"
#include "gui/menu_entry.h"
#include "schema/action_enum.h"
#include "schema/button_display_enum.h"

#include <cstdint>
#include <memory>
#include <vector>

class Configuration;

namespace program {

// The two legacy explanation values a block shows ("CTRL_ONE_BUTTON",
// "CTRL_TWO_BUTTONS"), held in a record so that the explanation entries bind
// them by name like any selector.
class LegacyButtonChoice {
public:
    int32_t legacyMode1B = 0;
    int32_t legacyMode2B = 1;
};

namespace controls_config {

constexpr int32_t middleLength = 8;
// The picture of the back direction, which is a sprite, not a bound button.
constexpr ActionEnum backDirection = ActionEnum::menuLeft;

// One entry of a middle set: its label key (none: an empty, locked line),
// the field it edits and the actions pictured in its text.
struct Row {
    const char* labelKey;
    const char* fieldName;
    std::vector<ActionEnum> pictures;
};

const std::vector<Row>& normal_rows();
const std::vector<Row>& legacy_rows();
Array<String> legacy_button_names();

// The pictures of `actions` in an entry's text, drawn for one pad
// (forceButton) or for the keyboard (controllerId -1, forceKeyboard).
Array<std::shared_ptr<GuiTextData::Insertable>> pictures(const std::vector<ActionEnum>& actions, int32_t controllerId,
                                                        ButtonDisplayEnum display);

// Puts the stored middle set back at `middleStart` and stores the one that
// was shown there instead.
void exchange_middle(const List<std::shared_ptr<MenuEntry>>& list, int32_t middleStart,
                     std::vector<std::shared_ptr<MenuEntry>>& stored);

// Every entry of `entries` bound like `edited` to the value `pressed`, other
// than `edited`, takes `edited`'s current value.
template <class E>
void give_away(const std::vector<MenuEntry*>& entries, const SelectorMenuEntry<E>& edited, E pressed)
{
    const E current = edited.Value();
    for (MenuEntry* entry : entries) {
        auto* other = dynamic_cast<SelectorMenuEntry<E>*>(entry);
        if (other && other != &edited && other->Value() == pressed) other->set_Value(current);
    }
}

// After one star-move option was written: when both are off, the other one
// is turned on.
template <class Bindings>
void keep_a_star_move(Bindings& bindings, bool pickupSpecialWritten)
{
    if (bindings.ctrlOptionStarMoveWithPickupSpecial || bindings.ctrlOptionStarMoveButtonActive) return;
    if (pickupSpecialWritten)
        bindings.ctrlOptionStarMoveButtonActive = true;
    else
        bindings.ctrlOptionStarMoveWithPickupSpecial = true;
}

// A hand-edited settings record may hold other than four pads, or none:
// the pads are completed with defaults (kept ones first), and a missing
// keyboard record is made, before any entry binds them.
void complete_settings(Configuration& settings);

// The text of a label key made once, so a steady tick allocates nothing.
String label_text(const char* key);

// From `from`, the first entry in the walking direction that is not locked,
// wrapping at the list's ends; `from` itself when all are locked.
int32_t first_unlocked(const List<std::shared_ptr<MenuEntry>>& list, int32_t from, int32_t direction);

}  // namespace controls_config

KEX_CLASS(LegacyButtonChoice,
    KEX_FIELD(1, legacyMode1B),
    KEX_FIELD(2, legacyMode2B))

}  // namespace program

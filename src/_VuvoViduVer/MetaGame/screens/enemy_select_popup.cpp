/*
 * Arranges a flat list of entries as a grid in which entry k sits in row k / columns and column k
 * % columns. The constructor takes the column count from the layout, adds the entries and links
 * each to its neighbours through nextVertical and nextHorizontal. The resulting row count later
 * feeds scroll_target, towards which update_gui eases the list.
 */
#include "_VuvoViduVer/MetaGame/screens/enemy_select_popup.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_tree.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace program {

namespace {

using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;

}  // namespace

EnemySelectPopup::EnemySelectPopup(int32_t spawner)
    : selectLabel(set_up::answer_label("BTN_SELECT")), cancelLabel(set_up::answer_label("BTN_CANCEL"))
{
    // Only the title index is clamped; the callback and the starting cursor use spawner as passed.
    const int32_t titleIndex = std::clamp(spawner, 0, static_cast<int32_t>(titleArray.size()) - 1);
    screenTitle = main_::get_string(String(titleArray[static_cast<size_t>(titleIndex)]));
    isPopup = true;
    if (root_content_loaded()) {
        guiDataRef = main_::get_Globals()->guiEnemySelect;
        // The tree is needed already here, because the column count is read from its "Menu" node.
        update_root(guiDataRef, guiInstance);
    }
    if (GuiNodeInstance* menu = find_gui_node("Menu"))
        if (auto* list = menu->find_component<GuiOneChildByMenuEntryInstance>(); list && list->_data)
            columns = std::max(list->_data->gridSize.x, 1);
    const auto mode = set_up::stored_mode<GameMode::Training>();
    const auto& spawnables = mode->spawnableList;
    const int32_t n = spawnables.is_null() ? 0 : spawnables.Count();
    // A null spawnable keeps an entry with an empty label, so k stays both entry index and
    // spawnable id.
    for (int32_t k = 0; k < n; ++k) {
        const auto& spawnable = spawnables[k];
        const String name = spawnable ? spawnable->Name() : String();
        MenuEntry& entry = add_menu_entry(set_up::table_text(name.is_null() ? String("") : name), [this, spawner, k](int32_t) {
            set_up::stored_mode<GameMode::Training>()->set_spawnable_id(spawner, k);
            const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
            remove_self();
        }, 0);
        // Only characters have a picture of their own so far.
        if (auto* character = dynamic_cast<Spawnable::Character*>(spawnable.get())) entry.sprite = character->Sprite();
    }
    // Rounds up: 10 entries in 4 columns give (10 + 3) / 4 = 3 rows, so 12 cells with two empty.
    // No entries still count as one row.
    rows = std::max((n + columns - 1) / columns, 1);
    const int32_t cells = rows * columns;
    const int32_t last = n - 1;
    for (int32_t k = 0; k < n; ++k) {
        MenuEntry& entry = *entry_at(k);
        entry.menuUpId = nextVertical(k, -columns, last, cells);
        entry.menuDownId = nextVertical(k, columns, last, cells);
        entry.menuLeftId = nextHorizontal(k, -1, last, columns);
        entry.menuRightId = nextHorizontal(k, 1, last, columns);
    }
    set_menu_entry_selected(mode->get_spawnable_id(spawner), 0);
}

int32_t EnemySelectPopup::nextVertical(int32_t id, int32_t step, int32_t last, int32_t cells)
{
    // Guards the modulo against zero and the loop against never finding an id within last.
    if (cells <= 0 || last < 0) return id;
    // Adding cells before the second modulo keeps a negative step in range. With 4 columns, 12
    // cells and last 9, down from 7 lands on 11, which is empty, then on 3.
    do id = ((id + step) % cells + cells) % cells;
    while (id > last);
    return id;
}

int32_t EnemySelectPopup::nextHorizontal(int32_t id, int32_t step, int32_t last, int32_t columns)
{
    if (columns <= 0 || last < 0) return id;
    // Only the column part of id changes. With 4 columns and last 9, right from 9 passes the empty
    // 10 and 11 and wraps to 8.
    do id = id + ((id % columns + step) % columns + columns) % columns - id % columns;
    while (id > last);
    return id;
}

float EnemySelectPopup::scroll_target(int32_t row, int32_t rowCount, int32_t visibleRows, float rowHeight)
{
    // Rows that all fit never scroll: the formula would push a short list
    // down out of its panel, and divides by rows - 1 for a single row.
    if (rowCount <= 1 || rowCount <= visibleRows) return 0.0f;
    // The hidden rows are spread evenly over the cursor's steps: with 6 rows, 3 visible and height
    // 10, each row scrolls 6 units, and row 5 reaches -30, exactly the three hidden rows.
    return -static_cast<float>(row) * rowHeight * static_cast<float>((rowCount - 1) - visibleRows + 1) /
           static_cast<float>(rowCount - 1);
}

void EnemySelectPopup::update_gui()
{
    aMenuAction = selectLabel;
    bMenuAction = cancelLabel;
    GameScreen::update_gui();
    GuiNodeInstance* menu = find_gui_node("Menu");
    if (!menu) return;
    auto* list = menu->find_component<GuiOneChildByMenuEntryInstance>();
    if (!list || !list->_data || list->instanceArray.is_null() || list->instanceArray.Length() == 0 || !list->instanceArray[0])
        return;
    const int32_t row = get_selected_menu_entry_id(0) / columns;
    const float rowHeight = list->instanceArray[0]->LocalSize().y + list->_data->extraSpacing;
    const float target = scroll_target(row, rows, list->_data->gridSize.y, rowHeight);
    // Covers a quarter of the remaining distance per call: towards -40 from 0 it gives -10, then
    // -17.5.
    prevOffset += (target - prevOffset) * 0.25f;
    menu->_posOffset.y = prevOffset;
}

}  // namespace program

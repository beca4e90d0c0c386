/*
 * Offers the configured arenas as a grid menu and stores the chosen arena in the versus mode
 * before character selection opens. The constructor makes one entry per arena, up to nine, and
 * links the neighbours by arithmetic on the cell index. A choice passes through chosen_arena,
 * which replaces the random cell with another arena. update_gui redraws the previews from the same
 * arena list, so cell index and arena index must stay equal.
 */
#include "_VuvoViduVer/MetaGame/screens/versus_config_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/random_generator.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_sprite_instance.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace program {

namespace {

// Gives a null array when root content is not loaded, so callers test for that before they read a
// length.
Array<std::shared_ptr<MetaGameConfigData::VersusArena>> arenas()
{
    return GameScreen::root_content_loaded() ? main_::get_MetaGameConfig()->versusArenaArray
                                             : Array<std::shared_ptr<MetaGameConfigData::VersusArena>>();
}

bool is_random_cell(const MetaGameConfigData::VersusArena& arena)
{
    return arena.level.IsNull();
}

}  // namespace

VersusConfigScreen::VersusConfigScreen() : MenuScreen(String("BATTLE"), String("SELECT_ARENA"))
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiBattle;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    on_regain_focus();
    set_up::stored_mode<GameMode::Versus>();
    const auto all = arenas();
    const int32_t n = std::min(all.is_null() ? 0 : all.Length(), maxArenas);
    if (n == 0) utils::data_error("MetaGameConfig", "versusArenaArray is empty: no arena to offer");
    for (int32_t k = 0; k < n; ++k) {
        const auto& arena = all[k];
        MenuEntry& entry = add_menu_entry(arena ? set_up::table_text(arena->name) : String(""), [this](int32_t source) {
            // The cell is read from the cursor when the choice is made, not captured when the
            // entry is built.
            const auto cellArena = utils::try_get_at(arenas(), get_selected_menu_entry_id(0));
            // The count is capped as in the constructor, so a random draw cannot land on an arena
            // that has no cell.
            set_up::stored_mode<GameMode::Versus>()->arenaId = chosen_arena(
                get_selected_menu_entry_id(0), std::min(arenas().Length(), maxArenas), cellArena && is_random_cell(*cellArena));
            set_up::push_character_selection(source);
        }, 0);
        // Down and up step by three modulo nine: cell 7 leads down to 1, and 1 leads up to 7. Left
        // and right change the column and keep the row: cell 3 leads left to 5, and 5 leads right
        // to 3.
        entry.menuDownId = (k + 12) % 9;
        entry.menuUpId = (k + 6) % 9;
        entry.menuLeftId = (k + 2) % 3 + k - k % 3;
        entry.menuRightId = k + (k + 4) % 3 - k % 3;
    }
    // Cell 4 is the centre of a full grid. With three arenas the cursor starts on the last, 2, and
    // with none the index is 0.
    set_menu_entry_selected(std::min(4, std::max(n - 1, 0)), 0);
}

int32_t VersusConfigScreen::chosen_arena(int32_t cell, int32_t arenaCount, bool isRandomCell)
{
    // With no other arena the random cell keeps its own place.
    if (!isRandomCell || arenaCount < 2) return cell;
    // The range is one short of the arena count because the random cell is left out. Values from
    // that cell upwards then move up by one: for cell 4, a draw of 3 stays 3 and a draw of 4
    // becomes 5.
    const int32_t drawn = utils::random.Next(0, arenaCount - 1);
    return drawn >= cell ? drawn + 1 : drawn;
}

void VersusConfigScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::battle);
    audio::set_music_manager_state("menu_main", true, true);
}

void VersusConfigScreen::update_gui()
{
    GameScreen::update_gui();
    GuiNodeInstance* menus = find_gui_node("MENUS");
    if (!menus || menus->componentArray.is_null()) return;
    const auto all = arenas();
    const int32_t cursor = get_selected_menu_entry_id(0);
    for (const auto& component : menus->componentArray) {
        // Components of other kinds are passed over; just the lists that hold one child per menu
        // entry carry arena pictures.
        auto* list = dynamic_cast<GuiOneChildByMenuEntryInstance*>(component.get());
        if (!list || list->instanceArray.is_null()) continue;
        for (int32_t j = 0; j < list->instanceArray.Length(); ++j) {
            const auto& child = list->instanceArray[j];
            auto* picture = child ? dynamic_cast<GuiSpriteInstance*>(child->find_node_in_children("SPRITE")) : nullptr;
            // The index is clamped, so a child beyond the last arena still gets a picture. An
            // empty list gives no arena and the child is left alone.
            const auto arena = utils::try_get_or_clamp_index_at(all, j);
            if (!picture || !arena) continue;
            picture->_sprite = (j == cursor ? arena->preview_selected : arena->preview_unselected).get();
        }
    }
}

}  // namespace program

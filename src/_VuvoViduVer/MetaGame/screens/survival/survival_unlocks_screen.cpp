/*
 * Lists the unlocked playable characters with their progress towards each alternative move. The
 * constructor fixes the list and its order once; update_gui then reads the points from the save on
 * each call and fills the layout's cells from that list. A cell's index goes through
 * listed_index_of_cell to find its character, and cells past the end of the list are hidden.
 */
#include "_VuvoViduVer/MetaGame/screens/survival/survival_unlocks_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>

namespace program {

namespace {

// Whether the character has earned at least one of its moves with `points`.
bool has_unlocked_move(int32_t playableId, int32_t points)
{
    const auto playable = character_selection::playable_at(playableId);
    if (!playable) return false;
    const auto moves = playable->get_sorted_alternate_move_list();
    // A null list counts as no moves, and a move without data is passed over.
    for (int32_t i = 0; !moves.is_null() && i < moves.Count(); ++i)
        if (moves[i].moveData && points >= moves[i].moveData->pointsToUnlock) return true;
    return false;
}

}  // namespace

SurvivalUnlocksScreen::SurvivalUnlocksScreen() : MenuScreen(String("UNLOCKED_MOVES"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalUnlocks;
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    aMenuAction = String();
    const int32_t count = character_selection::playable_count();
    // One pass for each menuId from 0 to 2 sorts the list by menuId and then by playable index. A
    // character with another menuId is in no pass and is not listed.
    for (int32_t grid = 0; grid < 3; ++grid) {
        for (int32_t j = 0; j < count; ++j) {
            const auto playable = character_selection::playable_at(j);
            if (playable && playable->menuId == grid && character_selection::is_character_unlocked(j))
                playableIdList.push_back(j);
        }
    }
}

void SurvivalUnlocksScreen::update_gui()
{
    GameScreen::update_gui();
    // Without a save every character counts as having 0 points.
    const auto points_of = [&](int32_t id) { return saveGame ? saveGame->get_alternative_moves_progression(id) : 0; };
    const bool anyUnlocked = std::any_of(playableIdList.begin(), playableIdList.end(),
                                         [&](int32_t id) { return has_unlocked_move(id, points_of(id)); });
    // Set before the cell list is looked up, so the message is right even in a layout without that
    // list.
    survival_screens::set_hidden(guiInstance.get(), "NOTHING_UNLOCKED", anyUnlocked);
    GuiNodeInstance* list = find_gui_node("CHARACTER_LIST");
    auto* cells = list ? list->find_component<GuiMultiChildrenInstance>() : nullptr;
    if (!cells) return;
    cells->count = cellCount;
    const auto& made = cells->instanceArray;
    // The array may still be null or hold empty places, so both are checked on each update.
    for (int32_t i = 0; !made.is_null() && i < made.Length(); ++i) {
        GuiNodeInstance* cell = made[i].get();
        if (!cell) continue;
        const int32_t listed = listed_index_of_cell(i);
        cell->_isHidden = listed >= static_cast<int32_t>(playableIdList.size());
        // A hidden cell must be left here, since its index lies past the end of playableIdList.
        if (cell->_isHidden) continue;
        const int32_t id = playableIdList[static_cast<size_t>(listed)];
        survival_screens::set_text(cell, "NAME", survival_screens::playable_name(id));
        survival_screens::set_sprite(cell, "PORTRAIT", survival_screens::playable_portrait(id));
        const int32_t points = points_of(id);
        // The same points serve for fill and picture, as nothing is animated here. Passing false
        // keeps the frames of moves not yet begun in view, so the player sees how many there are.
        survival_screens::show_move_progress(cell, id, static_cast<float>(points), points, false);
    }
}

}  // namespace program

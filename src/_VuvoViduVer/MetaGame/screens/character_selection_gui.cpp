// What character selection fills in its GUI layout each tick: the width of
// the main grid, each player's panel (the hovered character's sprite in the
// chosen look, the skin arrows) and the move panels' entries for the chosen
// character. Nodes the layout lacks are skipped.
#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_cache.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/character_data.h"
#include "schema/game_condition.h"

namespace program {

namespace cs = character_selection;

namespace {

// Palette 0 is the character's own look and palette p uses alternate skin p - 1, so palette 2
// reads skins[1]. A palette outside the skins falls back to the character's own sprite, while an
// empty skin slot gives an empty path.
String animated_sprite_path(const cs::PlayableCharacter& character, int32_t palette)
{
    const String none("");
    const auto& skins = character.alternateSkinArray;
    if (palette > 0 && !skins.is_null() && palette - 1 < skins.Length()) {
        const auto& skin = skins[palette - 1];
        return skin && !skin->skin.Path().is_null() ? skin->skin.Path() : none;
    }
    if (character.characterRef.IsNull()) return none;
    // The data is looked up in the cache alone, so the path stays empty until the character is
    // found there; the panel asks again on the next update.
    const auto data = asset_cache::try_get_asset_in_cache<CharacterData>(character.characterRef.Path());
    return data && !data->spriteDataRef.Path().is_null() ? data->spriteDataRef.Path() : none;
}

}  // namespace

void CharacterSelectionScreen::update_gui()
{
    MenuScreen::update_gui();
    update_grid_gui();
    for (int32_t p = 0; p < 4; ++p) update_player_panel_gui(p);
    // The check runs on each update, but init_alt_move_entries returns early while the player's
    // character is unchanged.
    for (int32_t p = 0; p < 4; ++p)
        if (is_in_alt_move_menu(p)) init_alt_move_entries(p);
}

void CharacterSelectionScreen::update_grid_gui()
{
    GuiNodeInstance* grid = find_gui_node("SELECTION_GRID_0");
    GuiNodeInstance* gridBase = find_gui_node("SELECTION_GRID_0_BASE");
    GuiNodeInstance* shadow = find_gui_node("SELECTION_GRID_SHADOW");
    GuiNodeInstance* left = find_gui_node("SELECTION_GRID_1");
    GuiNodeInstance* right = find_gui_node("SELECTION_GRID_2");
    GuiNodeInstance* pressA = find_gui_node("PRESS_A_BG");
    // The grid parts are laid out together, so one missing node leaves the whole grid as it was.
    if (!grid || !gridBase || !shadow || !left || !right || !pressA) return;
    int32_t n = 0;
    // Characters with another menuId sit outside the main grid and must not widen it.
    for (int32_t i = 0; i < characterCount; ++i)
        if (const auto character = cs::playable_at(i); character && character->menuId == 0) ++n;
    for (GuiNodeInstance* node : {grid, gridBase})
        if (auto* byEntry = node->find_component<GuiOneChildByMenuEntryInstance>()) byEntry->gridWidthOverride = n;
    // Five characters are the unscaled width: n = 5 gives 1.0 and n = 7 gives 1.4.
    shadow->_scale.x = static_cast<float>(n) / 5.0f;
    pressA->_scale.x = static_cast<float>(n) / 5.0f;
    // For n = 7 the offset is (749 - 535) / 2 = 107, so the side grids move to -107 and 107.
    const float v = cs::grid_side_offset(n);
    left->_posOffset.x = -v;
    right->_posOffset.x = v;
}

// Fills the panel that the slot's spawner created; until the spawner has an instance there is
// nothing to fill. The character shown is the one under the cursor, chosen or not.
void CharacterSelectionScreen::update_player_panel_gui(int32_t playerId)
{
    GuiNodeInstance* slotNode = find_gui_node(guiSlotName[static_cast<size_t>(playerId)]);
    auto* spawner = slotNode ? slotNode->find_component<GuiNodeSpawnerInstance>() : nullptr;
    GuiNodeInstance* panel = spawner ? spawner->instance.get() : nullptr;
    if (!panel) return;
    const auto user = online::get_user_data(playerId);
    const auto character = cs::playable_at(user ? user->menuEntryId : 0);
    if (!character) return;
    const int32_t palette = get_selected_palette(playerId);
    if (auto* sprite = dynamic_cast<GuiAnimatedSpriteInstance*>(panel->find_node_in_children("SELECTED_CHARACTER"))) {
        const String path = animated_sprite_path(*character, palette);
        const String current = sprite->_animatedSpriteDataOverride.Path();
        // The path is set just when it differs, so an unchanged sprite is not assigned again on
        // each update. The null test comes first because str() is read after it.
        if (current.is_null() || current.str() != path.str()) sprite->_animatedSpriteDataOverride.set_Path(path);
    }
    const auto slot = online::get_player_slot(playerId);
    // The arrows show for a local player who is still browsing a character with more than one
    // palette.
    const bool arrows = cs::palette_count(*character) > 1 && !is_current_menu_entry_validated(playerId) && slot &&
                        online::is_local(*slot);
    panel->set_child_visible("BTN_SKIN_PREV", arrows);
    panel->set_child_visible("BTN_SKIN_NEXT", arrows);
}

// Relabels and relocks the player's five move entries when the chosen character changes. The last
// character handled is kept in currentAltMovesPlayable, which the constructor sets to -1 so that
// the first choice gets through.
void CharacterSelectionScreen::init_alt_move_entries(int32_t playerId)
{
    // innerPlayableIndex counts from 1, with 0 for no choice.
    const int32_t ch = is_current_menu_entry_validated(playerId)
                           ? online::GlobalState()->playerArray[playerId].innerPlayableIndex - 1
                           : -1;
    int32_t& current = currentAltMovesPlayable[static_cast<size_t>(playerId)];
    if (ch < 0 || current == ch) return;
    current = ch;
    const auto character = cs::playable_at(ch);
    const auto user = online::get_user_data(playerId);
    const int32_t points = user ? user->altMovesProgressionForCurrentCharacter : 0;
    for (int32_t k = 0; k < cs::moveKindCount; ++k) {
        auto* entry = dynamic_cast<SelectorMenuEntry<bool>*>(entry_at(subMenuFirstId[static_cast<size_t>(playerId)] + k));
        if (!entry) continue;
        const auto move = character ? cs::existing_move(*character, cs::moveKinds[k]) : nullptr;
        const bool available = cs::is_alt_move_available(points, move);
        // Player 0 gets submenu 3 and player 3 gets submenu 6; an entry whose move does not exist
        // gets -1.
        entry->subMenuId = move ? playerId + 3 : -1;
        // The condition is a fixed result for this character and these points, so it has to be
        // replaced for the next character.
        entry->unlockCondition = std::make_shared<GameCondition::Constant>(available, String());
        if (move) {
            const String standard = main_::get_string(move->nameArray[0]);
            const String alternate = main_::get_string(move->nameArray[1]);
            // Both names are captured by value, since the function is called after this loop has
            // ended.
            entry->OptionToString = [standard, alternate](const bool& on) { return on ? alternate : standard; };
        } else {
            entry->OptionToString = [](const bool&) { return String("INVALID"); };
        }
        // A flag left on from before would otherwise stay on behind a lock.
        if (!available) entry->set_Value(false);
    }
}

}  // namespace program

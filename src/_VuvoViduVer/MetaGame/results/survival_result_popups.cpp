/*
 * Runs the two screens laid over the survival result: one announces a single reward or unlocked
 * move, the other lists the enemies met for the first time. The unlock screen is filled in by its
 * creator after construction, and its `update_gui` picks the layout from whether `reward` is set.
 * The enemy popup reuses the encounter panel: `update_gui` draws it at the current scroll position
 * and writes the scroll range back, and `handle_input` then moves the position within that range.
 */
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "gui/menu_entry_binding.h"
#include "persistence/type_of.h"
#include "platform/audio.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

namespace program {

namespace {

// The text of a move's second name; "" when the character or name is missing.
String unlocked_move_name(int32_t playableId, AlternateMoveEnum move)
{
    // The id is checked before the lookup, so an id outside the playable characters gives an empty
    // name and never reaches `playable_at`.
    if (playableId < 0 || playableId >= character_selection::playable_count()) return String("");
    const auto character = character_selection::playable_at(playableId);
    const auto data = character ? character->get_alternate_move(move) : nullptr;
    return data ? main_::get_string(utils::try_get_at(data->nameArray, 1)) : String("");
}

}  // namespace

SurvivalResultScreen::MoveUnlockScreen::MoveUnlockScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiTovinUnlocked;
}

void SurvivalResultScreen::MoveUnlockScreen::update_gui()
{
    GameScreen::update_gui();
    const GuiNodeInstance* root = guiInstance.get();
    // A set reward wins over `unlockedMove`, so a creator showing a reward must set it before the
    // first call here.
    if (reward) {
        survival_screens::set_text(root, "CHARACTER UNLOCKED!",
                                   main_::get_string(String("SURVIVAL_NEW_REWARD"), main_::get_string(reward->text)));
        survival_screens::set_hidden(root, "TOVIN", true);
        survival_screens::set_hidden(root, "GLOW", false);
        survival_screens::set_hidden(root, "MOVE_SPRITE", false);
        // A reward with a blank sprite path shows an empty reference in place of its own.
        survival_screens::set_sprite(root, "MOVE_SPRITE", survival_screens::is_blank(reward->sprite.Path())
                                                              ? AssetRef_s<SpriteData>()
                                                              : reward->sprite);
        return;
    }
    // The text key is built from the enumerator's name in upper case, so a name `blitz` looks up
    // "ALT_BLITZ"; renaming an enumerator needs a matching text key.
    const std::string moveName(menu_entry_binding::enum_value_name(type_of<AlternateMoveEnum>(), static_cast<int64_t>(unlockedMove)).view_or_empty());
    survival_screens::set_text(root, "CHARACTER UNLOCKED!",
                               main_::get_string(String("ALT_MOVE_UNLOCKED"), main_::get_string(String("ALT_" + utils::to_upper(moveName))),
                                                 unlocked_move_name(playableCharacterId, unlockedMove)));
    survival_screens::set_hidden(root, "TOVIN", true);
    survival_screens::set_hidden(root, "GLOW", true);
    for (const char* shown : {"MOVE_SHINE", "MOVE_SPRITE", "MOVE_GLOW"}) survival_screens::set_hidden(root, shown, false);
    if (root_content_loaded())
        survival_screens::set_sprite(root, "MOVE_SPRITE",
                                     utils::try_get_or_clamp_index_at(main_::get_Globals()->guiMovesArray,
                                                                      static_cast<int32_t>(unlockedMove) - 1));
}

void SurvivalResultScreen::MoveUnlockScreen::handle_input()
{
    if (firstFrame) {
        firstFrame = false;
        audio::post_event("gui_survival_unlock");
    }
    timer += 1;
    // Presses up to and including tick `minimumFrames` are dropped, not remembered, so a held or
    // early button can't dismiss the screen unseen.
    if (timer <= minimumFrames || !(is_just_pressed(ActionEnum::select) || is_just_pressed(ActionEnum::cancel))) return;
    audio::post_event("Play_gui_selection");
    remove_self();
}

// The payload is taken by value and moved in, so the popup owns its copy, while the result is
// shared with the result screen.
SurvivalResultScreen::NewEnemyPopup::NewEnemyPopup(const String& text, std::shared_ptr<SurvivalResult> result_,
                                                   Payload payload_)
    : MessageBoxScreen(text, MessageBoxButtonsEnum::ok), result(std::move(result_)), payload(std::move(payload_))
{
    isPopup = false;
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalNewEnemies;
}

void SurvivalResultScreen::NewEnemyPopup::update_gui()
{
    GameScreen::update_gui();
    if (result)
        survival_result_panel::update_encounter_panel(guiInstance.get(), *result, &payload, scroll.listScroll,
                                                      scroll.scrollHeight, true);
}

void SurvivalResultScreen::NewEnemyPopup::handle_input()
{
    MessageBoxScreen::handle_input();
    scroll.step(is_pressed(ActionEnum::menuUp), is_pressed(ActionEnum::menuDown));
}

}  // namespace program

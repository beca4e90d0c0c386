/*
 * Lets the player pick a story save slot and either continue it or start a new story in it. The
 * stored campaign mode carries the slot index, and handle_input copies that slot's stage and
 * difficulty into the mode every turn before the menu reacts. A stageId of -1 in the mode means
 * the slot is unused: selecting it opens the difficulty popup, while a used one goes on to
 * character selection. The popup writes the new start to both mode and slot and saves.
 */
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/utils_collections.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

// The slot the mode names, none outside the slots.
std::shared_ptr<SaveGame::StorySaveSlot> slot_of(const Campaign& mode)
{
    return utils::try_get_at(saveGame->storySaveSlotArray, mode.storySaveSlotId);
}

// The slot object stays in the array and only its values are reset, so the next handle_input sees
// it as unused. The save game is written at once.
void erase_slot(const std::shared_ptr<SaveGame::StorySaveSlot>& slot)
{
    slot->stageId = -1;
    slot->difficultyId = -1;
    save_save_game();
}

}  // namespace

StorySaveSlotScreen::StorySaveSlotScreen() : MenuScreen(String("STORY"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiStory;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    on_regain_focus();
    // This is a reference, so the slots made here become part of the save game. A new array holds
    // null pointers until the loop fills it, and that must happen before the selector is built on
    // it.
    auto& slots = saveGame->storySaveSlotArray;
    if (slots.is_null() || slots.Length() == 0) {
        slots = Array<std::shared_ptr<SaveGame::StorySaveSlot>>(SaveGame::storySaveSlotCount);
        for (auto& slot : slots) slot = std::make_shared<SaveGame::StorySaveSlot>();
    }
    auto& entry = add_menu_entry_array_index(main_::get_string(String("SAVE_SLOT")), set_up::stored_mode<Campaign>(),
                                             "storySaveSlotId", slots, 0);
    entry.selectedAction = [](int32_t source) {
        // Reads the value handle_input set from the slot earlier in the turn.
        if (set_up::stored_mode<Campaign>()->stageId == -1)
            program::get_ScreenManager().add_screen(std::make_shared<DifficultyPopupScreen>());
        else
            set_up::push_character_selection(source);
    };
}

void StorySaveSlotScreen::on_regain_focus()
{
    publish_submenu(SubmenuEnum::story);
}

void StorySaveSlotScreen::handle_input()
{
    const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
    const std::shared_ptr<SaveGame::StorySaveSlot> slot = slot_of(*mode);
    // Stage 0 counts as used, because that is what a newly started story holds.
    const bool used = slot && slot->stageId >= 0;
    if (used) {
        set_label(xMenuAction, main_::get_string(String("BTN_DELETE")));
        mode->difficultyId = slot->difficultyId;
        mode->stageId = slot->stageId;
    } else {
        set_label(xMenuAction, String());
        mode->stageId = -1;
    }
    // The action keeps the slot shown when the prompt opened, so confirming erases that one
    // whatever the mode names by then. The menu gets no turn on this press.
    if (used && is_just_pressed(ActionEnum::option1))
        add_message_box_screen(main_::get_string(String("SAVE_DELETE_PROMPT")), [slot] { erase_slot(slot); },
                               MessageBoxButtonsEnum::okCancel);
    else
        MenuScreen::handle_input();
    set_label(aMenuAction, main_::get_string(String("BTN_SELECT")));
}

// The labels are looked up once here and reused by update_gui.
StorySaveSlotScreen::DifficultyPopupScreen::DifficultyPopupScreen()
    : selectLabel(set_up::answer_label("BTN_SELECT")), cancelLabel(set_up::answer_label("BTN_CANCEL"))
{
    isPopup = true;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiDifficultyPopup;
    const auto modes = set_up::difficulty_modes();
    for (int32_t i = 0; i < modes.Length(); ++i) {
        const auto& difficulty = modes[i];
        if (!difficulty) continue;
        add_menu_entry(set_up::table_text(difficulty->name), 0, difficulty->unlockCondition, [this, i](int32_t source) {
            const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
            remove_self();
            const std::shared_ptr<Campaign> mode = set_up::stored_mode<Campaign>();
            mode->stageId = 0;
            mode->difficultyId = i;
            // There is no slot when the mode's index lies outside the array, and then only the
            // mode takes the new start. Stage 0 in the slot is what makes it count as used from
            // now on.
            if (const auto slot = slot_of(*mode)) {
                slot->stageId = 0;
                slot->difficultyId = i;
            }
            save_save_game();
            set_up::push_character_selection(source);
        });
    }
    // Starts on the second entry when there is one: three entries give min(1, 2) = 1, while one
    // entry or none gives 0.
    set_menu_entry_selected(std::min(1, std::max(entry_count() - 1, 0)), 0);
}

void StorySaveSlotScreen::DifficultyPopupScreen::handle_input()
{
    MenuScreen::handle_input();
    set_up::stored_mode<Campaign>()->difficultyId = get_selected_menu_entry_id(0);
}

// The button texts are set before the base update runs. The description is looked up from the
// cursor each time, so it follows the highlighted difficulty.
void StorySaveSlotScreen::DifficultyPopupScreen::update_gui()
{
    aMenuAction = selectLabel;
    bMenuAction = cancelLabel;
    GameScreen::update_gui();
    set_gui_text("DifficultyDescription", set_up::difficulty_description(get_selected_menu_entry_id(0)));
}

}  // namespace program

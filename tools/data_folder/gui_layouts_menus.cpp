// Story slots and difficulty, pause, controls, keyboard and message boxes:
// menus of one column of entries (gui_layout_families.h has the entry).

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* storySlotLayoutPath = "GUI/Menus/gui_story_slot";

// One story slot: its name and number, and the stage and difficulty it has
// reached ("new game" while empty).
Node story_slot_layout()
{
    auto entry = container("slot", {value_text("slot_text", GuiValueEnum::menuEntryText, {200, 40}, {360, 56}),
                                    value_text("slot_number", GuiValueEnum::menuEntryOption, {440, 40}, {120, 56}),
                                    value_text("slot_save", GuiValueEnum::saveDescription, {760, 40}, {480, 56}),
                                    quad("slot_plate", {0, 0}, {1000, 80}, plateBlue)});
    entry->localSize = {1000, 80};
    return entry;
}

Node story_layout()
{
    return screen("story", {text("heading", "STORY", {960, 140}, {1200, 100}),
                            entry_list("SLOTS", storySlotLayoutPath, 0, {460, 300}, 16)});
}

Node difficulty_popup_layout()
{
    return popup("difficulty", {1100, 520}, {text("heading", "DIFFICULTY", {960, 340}, {1000, 80}),
                                             entry_list("ENTRIES", menuEntryLayoutPath, 0, {460, 420})});
}

// The pause menu: the game shows through the shade; "MENUS" moves up when
// the training settings need the room.
Node pause_layout()
{
    auto menus = container("MENUS", {text("heading", "PAUSED", {960, 200}, {1000, 100}),
                                     entry_list("ENTRIES", menuEntryLayoutPath, 0, {460, 300})});
    return popup("pause", {1160, 860}, {menus});
}

// Controls and keyboard: the screen's title over the actions and the button
// or key each is bound to.
Node bindings_layout(const char* name)
{
    return screen(name, {value_text("heading", GuiValueEnum::menuTitle, {960, 140}, {1200, 100}),
                         entry_list("CONTROLS", menuEntryLayoutPath, 0, {460, 240}, 4)});
}

Node message_box_layout()
{
    auto message = value_text("message", GuiValueEnum::messageBoxText, {960, 500}, {1000, 240});
    message->wrap = true;
    return popup("message_box", {1100, 440}, {message});
}

}  // namespace

void add_menu_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiStory.Path().str(), story_layout());
    contents.add<GuiNodeData>(storySlotLayoutPath, story_slot_layout());
    contents.add<GuiNodeData>(globals.guiDifficultyPopup.Path().str(), difficulty_popup_layout());
    contents.add<GuiNodeData>(globals.guiPauseMenu.Path().str(), pause_layout());
    globals.simplePauseMenuScreenGui = globals.guiPauseMenu;
    contents.add<GuiNodeData>(globals.guiControlsConfig.Path().str(), bindings_layout("controls"));
    contents.add<GuiNodeData>(globals.guiKeyboardConfig.Path().str(), bindings_layout("keyboard"));
    contents.add<GuiNodeData>(globals.messageBoxScreenGui.Path().str(), message_box_layout());
}

}  // namespace gui_layouts

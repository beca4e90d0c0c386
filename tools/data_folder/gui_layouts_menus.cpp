// Story slots and difficulty, pause, game over and the story's retry menu,
// battle's arenas, controls, keyboard and message boxes: menus of one column of entries
// (gui_layout_families.h has the entry); and the online game's info box.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"

#include <string>
#include <vector>

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* storySlotLayoutPath = "GUI/Menus/gui_story_slot";

// One story slot: its name and number, and the stage and difficulty it has
// reached ("new game" while empty), on a plate lit under the cursor.
Node story_slot_layout()
{
    auto entry = container("slot", {value_text("slot_text", GuiValueEnum::menuEntryText, {180, 40}, {320, 56}),
                                    value_text("slot_number", GuiValueEnum::menuEntryOption, {480, 40}, {260, 56}),
                                    value_text("slot_save", GuiValueEnum::saveDescription, {800, 40}, {380, 56}),
                                    lit_plate("slot_plate", {1000, 80})});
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
// the training settings need the room, and free training's long list
// scrolls inside the panel.
Node pause_layout()
{
    auto menus = container("MENUS", {text("heading", "PAUSED", {960, 200}, {1000, 100}),
                                     scrolling_entry_list("ENTRIES", menuEntryRowLayoutPath, {460, 300}, menuEntryRowSize, 950)});
    return popup("pause", {1160, 860}, {menus});
}

// Shown over the game once every player is out.
Node game_over_layout()
{
    return container("game_over", {text("title", "GAME_OVER", {960, 480}, {1400, 160})});
}

// Battle: the arenas to fight in.
Node battle_layout()
{
    return screen("battle", {text("heading", "BATTLE", {960, 140}, {1200, 100}),
                             entry_list("MENUS", menuEntryLayoutPath, 0, {460, 300})});
}

// After a lost story stage: retry, change fighters, how to play, give up.
Node story_retry_layout()
{
    return screen("story_retry", {text("heading", "GAME_OVER", {960, 140}, {1200, 100}),
                                  entry_list("ENTRIES", menuEntryLayoutPath, 0, {460, 300})});
}

constexpr const char* bindingEntryLayoutPath = "GUI/Menus/gui_binding_entry";

// One action of a pad's column: the action and the button bound to it, on
// a plate lit under the first pad's cursor.
Node binding_entry_layout()
{
    auto entry = container("binding", {value_text("entry_text", GuiValueEnum::menuEntryText, {178, 22}, {340, 40}),
                                       value_text("entry_option", GuiValueEnum::menuEntryOption, {395, 22}, {80, 40}),
                                       lit_plate("entry_plate", {440, 44})});
    entry->localSize = {440, 44};
    return entry;
}

// Controls: the screen's title and subtitle over one column per pad, each
// named ("Pad 1"...) over its actions (sub-menu n is pad n's actions).
Node controls_layout()
{
    std::vector<Node> columns;
    for (int32_t pad = 0; pad < 4; ++pad) {
        const std::string name = "PAD_" + std::to_string(pad);
        const float left = 40.0f + 470.0f * static_cast<float>(pad);
        const std::string key = "CONTROLS_PAD_" + std::to_string(pad + 1);
        columns.push_back(text((name + "_name").c_str(), key.c_str(), {left + 220, 262}, {440, 40}));
        columns.push_back(entry_list(name.c_str(), bindingEntryLayoutPath, pad, {left, 290}, 4));
    }
    std::vector<Node> children = headings();
    children.push_back(container("CONTROLS", columns));
    return screen("controls", children);
}

// The keyboard: the screen's title and subtitle over the actions and the
// key each is bound to, more than fit: the list scrolls.
Node keyboard_layout()
{
    std::vector<Node> children = headings();
    children.push_back(scrolling_entry_list("CONTROLS", menuEntryRowLayoutPath, {460, 240}, menuEntryRowSize));
    return screen("keyboard", children);
}

Node message_box_layout()
{
    auto message = value_text("message", GuiValueEnum::messageBoxText, {960, 500}, {1000, 240});
    message->wrap = true;
    return popup("message_box", {1100, 440}, {message});
}

// Over an online game, who holds it up: the box's text on a dark strip
// along the top, leaving the game in view.
Node info_box_layout()
{
    auto strip = quad("info_strip", {460, 40}, {1000, 90}, Color_s(0, 0, 0, 200));
    auto message = value_text("info_text", GuiValueEnum::messageBoxText, {960, 85}, {960, 70});
    message->color = highlightGold;
    return container("info_box", {message, strip});
}

}  // namespace

void add_menu_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiStory.Path().str(), story_layout());
    contents.add<GuiNodeData>(storySlotLayoutPath, story_slot_layout());
    contents.add<GuiNodeData>(globals.guiDifficultyPopup.Path().str(), difficulty_popup_layout());
    contents.add<GuiNodeData>(globals.guiPauseMenu.Path().str(), pause_layout());
    globals.simplePauseMenuScreenGui = globals.guiPauseMenu;
    contents.add<GuiNodeData>(globals.gameOverInGameGui.Path().str(), game_over_layout());
    contents.add<GuiNodeData>(globals.gameOverScreenGui.Path().str(), story_retry_layout());
    contents.add<GuiNodeData>(globals.guiBattle.Path().str(), battle_layout());
    contents.add<GuiNodeData>(globals.guiControlsConfig.Path().str(), controls_layout());
    contents.add<GuiNodeData>(bindingEntryLayoutPath, binding_entry_layout());
    contents.add<GuiNodeData>(globals.guiKeyboardConfig.Path().str(), keyboard_layout());
    contents.add<GuiNodeData>(globals.messageBoxScreenGui.Path().str(), message_box_layout());
    contents.add<GuiNodeData>(globals.infoBoxGui.Path().str(), info_box_layout());
}

}  // namespace gui_layouts

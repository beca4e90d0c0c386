/*
 * Files the two shared menu entries, alike but for their height, then has each family add its
 * layouts to the same folder and globals.
 */
#include "data_folder/gui_layouts.h"

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

// An entry of `height`, its plate 56 high at the top.
Node menu_entry_layout(float height)
{
    // The plate stands last because the first child draws on top; placed earlier, it would cover
    // the texts.
    auto entry = container("entry", {value_text("entry_text", GuiValueEnum::menuEntryText, {260, 28}, {480, 48}),
                                     value_text("entry_option", GuiValueEnum::menuEntryOption, {760, 28}, {440, 48}),
                                     lit_plate("entry_plate", {1000, 56})});
    // At 64 high, 8 units stay free under the plate as the gap between rows; at 56, none.
    entry->localSize = {1000, height};
    return entry;
}

}  // namespace

// `globals` must arrive with its paths set: character selection and credits file layouts under
// those it already holds.
void add_gui_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(menuEntryLayoutPath, menu_entry_layout(56));
    contents.add<GuiNodeData>(menuEntryRowLayoutPath, menu_entry_layout(menuEntryRowSize.y));
    add_front_end_layouts(contents, globals);
    add_character_select_layouts(contents, globals);
    add_menu_layouts(contents, globals);
    add_result_layouts(contents, globals);
    add_survival_layouts(contents, globals);
    add_online_layouts(contents, globals);
    add_credits_layout(contents, globals);
    add_set_up_layouts(contents, globals);
    add_overlay_layouts(contents, globals);
    add_hud_layouts(contents, globals);
}

}  // namespace gui_layouts

/*
 * Gives every biography a menu entry with the same index and refills the layout from the selected
 * one at each update_gui. The constructor takes the array and links the ring; after that the
 * cursor is the only state that changes what is shown. get_CurrentBio guards both update_gui and
 * draw, so a null result means no refill and no drawing.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/bio_viewer_screen.h"

#include "_VuvoViduVer/MetaGame/screens/extras/extras_content.h"
#include "core/utils_collections.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "schema/main_root_content.h"

#include <string>

namespace program {

namespace {

using Bio = ExtrasScreenData::BioInfo;

void set_text(const GameScreen& screen, const char* node, const String& key)
{
    // A missing node or one that is not a text gives a null cast and is passed over.
    if (auto* text = dynamic_cast<GuiTextInstance*>(screen.find_gui_node(node))) text->_text = main_::get_string(key);
}

void show_stars(const GameScreen& screen, const char* container, int32_t rating)
{
    static const char* const stars[] = {"STAR0", "STAR1", "STAR2", "STAR3", "STAR4"};
    const GuiNodeInstance* ratings = screen.find_gui_node(container);
    if (!ratings) return;
    // The comparison needs no clamping: a rating of 3 hides STAR3 and STAR4, 7 hides none and -1
    // hides all five.
    for (int32_t i = 0; i < 5; ++i)
        if (GuiNodeInstance* star = ratings->find_node_in_children(stars[i])) star->_isHidden = i >= rating;
}

}  // namespace

BioViewerScreen::BioViewerScreen()
{
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiBioViewer;
    if (const std::shared_ptr<ExtrasScreenData> extras = extras_content()) biographies = extras->bioArray;
    const int32_t n = biographies.is_null() ? 0 : biographies.Length();
    for (int32_t i = 0; i < n; ++i) {
        MenuEntry& entry = add_menu_entry(String(), 0, nullptr, nullptr);
        // A null biography keeps an entry without a picture, so the indices of entries and
        // biographies stay equal.
        if (biographies[i]) entry.sprite = biographies[i]->selectedRef;
        entry.menuUpId = i;
        entry.menuDownId = i;
        // Adding n keeps the first entry's neighbour from going negative: with 4 entries, entry 0
        // links left to 3 and entry 3 right to 0. A single entry links to itself.
        entry.menuLeftId = (i - 1 + n) % n;
        entry.menuRightId = (i + 1) % n;
    }
}

std::shared_ptr<Bio> BioViewerScreen::get_CurrentBio() const
{
    const int32_t id = get_selected_menu_entry_id(0);
    // Covers a missing array and a cursor outside it; an element that is itself null is returned
    // as null.
    if (biographies.is_null() || id < 0 || id >= biographies.Length()) return nullptr;
    return biographies[id];
}

void BioViewerScreen::update_gui()
{
    GameScreen::update_gui();
    const std::shared_ptr<Bio> bio = get_CurrentBio();
    if (!bio) return;
    screenTitle = main_::get_string(bio->fullname);
    set_text(*this, "BIO", bio->decription);
    set_text(*this, "OCCUPATION", bio->occupation);
    set_text(*this, "STYLE", bio->fightingStyle);
    set_text(*this, "HOBBY", bio->hobby);
    set_text(*this, "MOVES", bio->moves);
    static const char* const spriteNodes[] = {"SPR_0", "SPR_1", "SPR_2", "SPR_3"};
    const int32_t sprites = bio->spriteRef.is_null() ? 0 : bio->spriteRef.Length();
    for (int32_t i = 0; i < 4; ++i) {
        GuiNodeInstance* node = find_gui_node(spriteNodes[i]);
        if (!node) continue;
        // Written both ways on each update, so a node hidden for a biography with fewer sprites
        // comes back for one with more.
        node->_isHidden = i >= sprites;
        if (i < sprites && guiInstance) guiInstance->set_child_sprite(spriteNodes[i], bio->spriteRef[i]);
    }
    if (guiInstance) guiInstance->set_child_sprite("PORTRAIT", bio->backgroundPortraitRef);
    show_stars(*this, "POWER", bio->power);
    show_stars(*this, "TECHNIQUE", bio->technique);
    show_stars(*this, "SPEED", bio->speed);
    show_stars(*this, "JUMP", bio->jump);
    show_stars(*this, "STAMINA", bio->stamina);
    const int32_t cursor = get_selected_menu_entry_id(0);
    for (int32_t i = 0; i < entry_count(); ++i) {
        const std::shared_ptr<Bio>& shown = utils::try_get_or_clamp_index_at(biographies, i);
        // Every entry is refreshed, not just the selected one, so the entry the cursor left gets
        // its unselected picture back.
        if (shown) entryList[i]->sprite = i == cursor ? shown->selectedRef : shown->unselectedRef;
    }
}

void BioViewerScreen::draw()
{
    if (get_CurrentBio()) GameScreen::draw();
}

}  // namespace program

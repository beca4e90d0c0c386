// The sample folder's layouts: every layout the global assets name (so
// every screen's) loads, every layout, sprite and font they name resolves,
// and every text id they show has a text in both languages of the folder;
// the button hints, which the screens write as "[0]" and a label, have the
// button's picture for it.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_ref.h"
#include "persistence/reflection.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_font.h"

#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

// What a tree of layouts names.
struct Named {
    // Paths, kept as sets, so a layout, sprite or font named by several nodes is loaded and
    // checked once.
    std::set<std::string> layouts;
    std::set<std::string> sprites;
    std::set<std::string> fonts;
    // Holds ids only from texts marked for translation; a text shown as written adds nothing here.
    std::set<std::string> textIds;
    // Counts setter components, not nodes: a text with two hint setters adds two.
    int32_t buttonHints = 0;
    // walk() enters the text node's bare name; the test puts the layout's path in front when it
    // merges, so that a failure tells where the node is.
    std::set<std::string> hintsWithoutPicture;
};

// The values the screens write a button hint into (a label, or "[0] " and a label).
bool is_button_hint(GuiValueEnum value)
{
    return value == GuiValueEnum::aMenuAction || value == GuiValueEnum::bMenuAction ||
           value == GuiValueEnum::xMenuAction || value == GuiValueEnum::yMenuAction;
}

// An empty path means that nothing is referenced. It is dropped here, as it would otherwise be
// reported as an asset that fails to load.
void name_ref(std::set<std::string>& into, const String& path)
{
    if (!path.view_or_empty().empty()) into.insert(std::string(path.view_or_empty()));
}

// The labels a button picture beside them stands for: the hint values that
// show the button faces among `siblings`.
std::set<GuiValueEnum> pictured_labels(const Array<std::shared_ptr<GuiNodeData>>& siblings)
{
    // A button face whose hide-if-false values hold aMenuAction gives {aMenuAction}: the face
    // appears with that action, so a label set from the same value has its picture. Values that
    // are not button hints are left out, and a face without that component gives nothing.
    std::set<GuiValueEnum> labels;
    for (const auto& sibling : siblings) {
        if (!dynamic_cast<const GuiButtonFaceData*>(sibling.get())) continue;
        for (const auto& component : sibling->componentArray)
            if (const auto* shown = dynamic_cast<const GuiHideIfFalseData*>(component.get()))
                for (const GuiValueEnum value : shown->value)
                    if (is_button_hint(value)) labels.insert(value);
    }
    return labels;
}

// Gathers what one layout names, going down through its containers. Layouts it refers to are only
// noted by path, not opened; the test's queue loads them. `picturedBeside` covers the node's
// direct siblings and is empty for a layout's root, which has none.
void walk(const GuiNodeData& node, Named& named, const std::set<GuiValueEnum>& picturedBeside = {})
{
    for (const auto& component : node.componentArray) {
        if (const auto* list = dynamic_cast<const GuiOneChildByMenuEntryData*>(component.get()))
            name_ref(named.layouts, list->guiNodeRef.Path());
        if (const auto* players = dynamic_cast<const GuiOneChildByPlayerData*>(component.get()))
            name_ref(named.layouts, players->guiNodeRef.Path());
        if (const auto* cells = dynamic_cast<const GuiMultiChildrenData*>(component.get()))
            name_ref(named.layouts, cells->guiNodeRef.Path());
    }
    if (const auto* text = dynamic_cast<const GuiTextData*>(&node)) {
        for (const auto& component : text->componentArray) {
            const auto* setter = dynamic_cast<const GuiSetTextToValueData*>(component.get());
            if (!setter || !is_button_hint(setter->value)) continue;
            ++named.buttonHints;
            // Only the first image counts, because "[0]" in the text stands for the image at index
            // 0. The null and length checks must come before that element is read.
            const bool inline_picture = !text->imageArray.is_null() && text->imageArray.Length() > 0 &&
                                        dynamic_cast<const GuiTextData::Insertable::Button*>(text->imageArray[0].get());
            // Either picture is enough. A text set from bMenuAction with no inline button, beside
            // a face shown for aMenuAction only, is entered as lacking one.
            if (!inline_picture && !picturedBeside.contains(setter->value))
                named.hintsWithoutPicture.insert(std::string(text->name.view_or_empty()));
        }
        name_ref(named.fonts, text->font.Path());
        if (text->translate) name_ref(named.textIds, text->text);
    }
    if (const auto* sprite = dynamic_cast<const GuiSpriteData*>(&node)) name_ref(named.sprites, sprite->spriteRef.Path());
    if (const auto* group = dynamic_cast<const GuiContainerData*>(&node)) {
        // Worked out once for each container from its direct children, so a face nested in a
        // deeper container does not count for a label outside it.
        const std::set<GuiValueEnum> pictured = pictured_labels(group->childArray);
        for (const auto& child : group->childArray) walk(*child, named, pictured);
    }
}

template <class T>
bool loads(const std::string& path)
{
    // Both are required: the cache reporting success and an object that is not null.
    Object loaded;
    return asset_cache::try_get_asset_object(String(path), type_of<T>(), loaded) && !loaded.is_null();
}

}  // namespace

TEST(SampleLayouts, EveryScreensLayoutLoadsAndEveryTextItShowsIsInBothLanguages)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    // write_sample_folder returns only a path, so a failure recorded inside it is caught here,
    // before the game opens an incomplete folder.
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        const auto globals = main_::get_Globals();
        ASSERT_NE(globals, nullptr);
        // Every layout the global assets name, alone or in an array: the
        // screens and the HUD take theirs from there.
        Named named;
        std::deque<std::string> pending;
        const Object globalsObject = box(globals);
        // Going through the members by reflection means a layout field added to the global assets
        // is tested without a change here.
        for (const reflection::Member_s& member : reflection::get_member_array(globalsObject, false)) {
            const Object value = member.get_value(globalsObject);
            // A plain member is its own single candidate; a list is replaced by its elements, so
            // both kinds pass through the same filter below.
            std::vector<Object> references{value};
            if (!value.is_null() && reflection::is_list(value.type())) {
                references.clear();
                for (int32_t i = 0; i < value.type()->ops.count(value.data()); ++i)
                    references.push_back(value.type()->ops.get_at(value.data(), i));
            }
            for (const Object& reference : references)
                if (const std::optional<IAssetRef> layout = IAssetRef::of(reference);
                    layout && layout->Type() == type_of<GuiNodeData>() && !String::IsNullOrEmpty(layout->Path()))
                    pending.emplace_back(layout->Path().str());
        }
        // A floor against an empty pass: if reflection found no references, the loops below would
        // have nothing to fail on. Repeated paths still count here.
        EXPECT_GE(pending.size(), 50u);
        std::set<std::string> walked;
        while (!pending.empty()) {
            const std::string path = pending.front();
            pending.pop_front();
            // Drops repeats and ends cycles: if A names B and B names A, the second A is skipped
            // and the queue runs dry.
            if (!walked.insert(path).second) continue;
            SCOPED_TRACE(path);
            Object loaded;
            ASSERT_TRUE(asset_cache::try_get_asset_object(String(path), type_of<GuiNodeData>(), loaded));
            // A fresh set for each layout, so its hints can be tied to its path and only its own
            // references join the queue.
            Named inner;
            walk(*unbox<std::shared_ptr<GuiNodeData>>(loaded), inner);
            pending.insert(pending.end(), inner.layouts.begin(), inner.layouts.end());
            named.sprites.insert(inner.sprites.begin(), inner.sprites.end());
            named.fonts.insert(inner.fonts.begin(), inner.fonts.end());
            named.textIds.insert(inner.textIds.begin(), inner.textIds.end());
            named.buttonHints += inner.buttonHints;
            for (const std::string& hint : inner.hintsWithoutPicture) named.hintsWithoutPicture.insert(path + ": " + hint);
        }
        EXPECT_GT(named.buttonHints, 0);
        for (const std::string& hint : named.hintsWithoutPicture) ADD_FAILURE() << hint << " has no button picture, in its text or beside it";
        // Counts distinct layouts, those reached through other layouts included.
        EXPECT_GE(walked.size(), 60u);
        for (const std::string& sprite : named.sprites) EXPECT_TRUE(loads<SpriteData>(sprite)) << sprite;
        // An exact count: a layout that brings in a third font fails here even if that font loads.
        EXPECT_EQ(named.fonts.size(), 2u);
        for (const std::string& font : named.fonts) EXPECT_TRUE(loads<MetaFont>(font)) << font;

        const auto tables = globals->localization.get();
        ASSERT_NE(tables, nullptr);
        // Together with the two lookups below, this means the folder has English and French and no
        // other language.
        EXPECT_EQ(tables->textByIdByLanguage.Count(), 2);
        for (const char* language : {"en", "fr"}) {
            Dictionary<String, String> table;
            ASSERT_TRUE(tables->textByIdByLanguage.TryGetValue(String(language), table)) << language;
            for (const std::string& id : named.textIds) EXPECT_TRUE(table.ContainsKey(String(id))) << language << ": " << id;
        }
        // An id known to be shown, so the loop above cannot pass on an empty set.
        EXPECT_TRUE(named.textIds.contains("GAME_TITLE"));
        // Comes last, since the sprite and font checks above still load through the cache.
        asset_cache::shutdown();
    });
}

// GUI layouts and fonts as assets: written into a data folder's container,
// read back by the asset cache at start-up, and resolved through references.
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/record_checks.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

// A data asset container names a layout by its asset type, whatever its root kind.
data_container::Entry layout_entry(const std::string& path, const std::shared_ptr<GuiNodeData>& layout)
{
    // The entry is first built from the boxed record, then its type name is replaced, so the order
    // of these two steps matters.
    data_container::Entry entry = data_container::record_entry(path, box(layout));
    entry.typeName = "GuiNodeData";
    return entry;
}

std::shared_ptr<GuiNodeData> main_layout()
{
    auto text = std::make_shared<GuiTextData>();
    text->text = "MENU_TITLE";
    // This path must match the font entry written by the test below.
    text->font = AssetRef_s<MetaFont>(String("GUI/Fonts/FntDefault"));
    text->fxArray = {std::make_shared<GuiTextData::TextFx>()};
    auto value = std::make_shared<GuiSetTextToValueData>();
    value->value = GuiValueEnum::menuTitle;
    text->componentArray = {value};

    auto stage = std::make_shared<GuiStageData>();
    stage->styleIn = GuiStageData::AnimStyleEnum::kex2;

    auto marker = std::make_shared<GuiMapMarkerData>();
    marker->stageIndex = 2;

    auto track = std::make_shared<GuiCutsceneData::CutsceneTrack>();
    track->targetGui = "title";
    auto key = std::make_shared<GuiCutsceneData::Keyframe::Scale>();
    key->set_Time(10);
    // The track is filled through its setter, while the plain members above are assigned directly.
    track->set_ScaleKeyframeArray({key});
    auto cutscene = std::make_shared<GuiCutsceneData>();
    cutscene->cutsceneGlobalDuration = 60;
    cutscene->cutsceneTrackArray = {track};

    auto list = std::make_shared<GuiQuadData>();
    auto spawner = std::make_shared<GuiNodeSpawnerData>();
    spawner->guiNodeRef = AssetRef_s<GuiNodeData>(String("GUI/gui_second"));
    // The spawner has to stay first, because the test reaches it as componentArray[0].
    list->componentArray = {spawner, std::make_shared<GuiOneChildPerObjectiveData>(), std::make_shared<GuiSetButtonData>()};

    auto root = std::make_shared<GuiContainerData>();
    root->name = "root";
    // The order counts: the test finds the list node as childArray[4]. The five children put text,
    // stage, marker, cut-scene and quad records into one asset.
    root->childArray = {text, stage, marker, cutscene, list};
    return root;
}

TEST(GuiLayoutAsset, LayoutsAndFontsLoadFromTheDataFolderAndResolveByReference)
{
    test_support::install_asset_record_model();
    DataFolder folder;
    // The layout is kept after writing, because the fresh process compares the loaded asset with
    // it.
    const auto layout = main_layout();
    auto second = std::make_shared<GuiQuadData>();
    second->name = "second";
    auto font = std::make_shared<MetaFont>();
    font->fontArray = {std::make_shared<MetaFont::LocalFont_s>()};
    folder.write_bigfile({
        layout_entry("GUI/gui_layout", layout),
        layout_entry("GUI/gui_second", second),
        data_container::record_entry("GUI/Fonts/FntDefault", box(font)),
        data_container::dependencies_entry({}),
    });
    folder.write_empty_texture_containers();

    // The lambda captures by reference and must return void, since a failed ASSERT inside it
    // returns from the lambda alone.
    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        // The folder is pinned before the cache starts, because init reads the containers at
        // start-up.
        folder.pin();
        asset_cache::init();

        const auto cached = asset_cache::get<GuiNodeData>(String("GUI/gui_layout"));
        ASSERT_NE(cached, nullptr);
        // The comparison goes through the members, so it covers the nested children, components
        // and keyframes and not just the root.
        EXPECT_TRUE(reflection::deep_equals(cached, layout));

        const auto cachedFont = asset_cache::get<MetaFont>(String("GUI/Fonts/FntDefault"));
        GlobalAssetsData globals;
        // Comparing pointers shows that the default reference in the globals resolves to the very
        // font held by the cache, not to an equal copy.
        EXPECT_EQ(globals.guiKeyFont.get(), cachedFont);
        EXPECT_FALSE(cachedFont->IsNull());

        const auto list = std::dynamic_pointer_cast<GuiContainerData>(cached)->childArray[4];
        auto spawner = std::dynamic_pointer_cast<GuiNodeSpawnerData>(list->componentArray[0]);
        const auto spawned = spawner->guiNodeRef.get();
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->name, "second");
        // The reference and a direct lookup by path must give the same instance, so a layout
        // reached both ways is loaded once.
        EXPECT_EQ(spawned, asset_cache::get<GuiNodeData>(String("GUI/gui_second")));
        asset_cache::shutdown();
    });
}

}  // namespace

// The extras on the main-menu stack with scripted pads: the loading screen
// handing over to the extras menu (telling of ratings beyond the stars),
// the menu's entries and locks, the artwork
// viewer's paging, zoom, controls panel and panning, and the biography
// viewer's ring and stars, with no biographies too.
#include "_VuvoViduVer/MetaGame/screens/extras/artwork_viewer_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/bio_viewer_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_loading_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "gui/gui_context.h"
#include "gui/gui_node_instance.h"
#include "persistence/background_loading.h"
#include "schema/game_condition.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Extras = ExtrasScreenData;

// A container node with no components of its own. The name is what the tests pass to
// find_gui_node, and leaving out the children gives an empty container.
std::shared_ptr<GuiContainerData> group(const char* name, std::vector<std::shared_ptr<GuiNodeData>> children = {})
{
    auto node = std::make_shared<GuiContainerData>();
    node->name = String(name);
    node->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    return node;
}

// Sets only the size and gives the sprite no image. The size is enough for the tests here, because
// the viewer's pan limits follow from it.
std::shared_ptr<SpriteData> picture(int32_t width, int32_t height)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    return sprite;
}

// Three pictures: a wide one, one the size of the screen, a small one.
std::shared_ptr<Extras::ArtworkCollection> install_gallery(MenuWorld& world)
{
    test_support::put_asset<SpriteData>("Art/wide", picture(4000, 1080));
    test_support::put_asset<SpriteData>("Art/screen", picture(1920, 1080));
    test_support::put_asset<SpriteData>("Art/small", picture(800, 600));
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("SPRITE");
    // The layout holds the two nodes a test here relies on: SPRITE, and CONTROLS, whose vertical
    // offset the easing test reads back.
    test_support::put_asset<GuiNodeData>("GUI/ArtViewer", group("viewer", {sprite, group("CONTROLS")}));
    world.root->globals->guiArtViewer.set_Path(String("GUI/ArtViewer"));
    auto album = std::make_shared<Extras::ArtworkCollection>();
    // No text is installed under this key, so the viewer's title comes out as the key behind a
    // star, "*ART_SKETCHES".
    album->set_Name(String("ART_SKETCHES"));
    // The order fixes the artworkId of each picture: 0 is the wide one, 1 the screen-sized one, 2
    // the small one. The tests set and expect these numbers directly.
    album->itemArray = {AssetRef_s<SpriteData>(String("Art/wide")), AssetRef_s<SpriteData>(String("Art/screen")),
                        AssetRef_s<SpriteData>(String("Art/small"))};
    return album;
}

// Opens the album through the extras menu's own entry point and runs one tick before reading the
// top of the stack. The cast is unchecked, so the top screen has to be the artwork viewer by then.
std::shared_ptr<program::ArtworkViewerScreen> open_viewer(MenuWorld& world,
                                                          const std::shared_ptr<Extras::ArtworkCollection>& album)
{
    program::ExtrasScreen::open_collection(album);
    world.tick();
    return std::static_pointer_cast<program::ArtworkViewerScreen>(program::mainMenu.TopScreen());
}

TEST(ExtrasMenu, TheLoadingScreenHandsOverToTheMenuOfBiographiesCollectionsAndCredits)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto extras = std::make_shared<Extras>();
        auto open = std::make_shared<Extras::ArtworkCollection>();
        open->set_Name(String("ART_OPEN"));
        auto locked = std::make_shared<Extras::ArtworkCollection>();
        locked->set_Name(String("ART_LOCKED"));
        // A condition that is constantly false keeps the collection locked; its text is what the
        // message box has to show when the entry is chosen.
        locked->unlockCondition = std::make_shared<GameCondition::Constant>(false, String("Finish the story"));
        extras->artworkCollectionArray = {open, locked};
        // Ratings beyond the stars are told once the content is in.
        auto bio = std::make_shared<Extras::BioInfo>();
        bio->fullname = String("KEX_NAME");
        // One rating above the range, one below it, and a speed of 5 exactly on the upper limit,
        // which must not be reported. The null biography after it in the array must be passed
        // over.
        bio->power = 7;
        bio->stamina = -1;
        bio->speed = 5;
        extras->bioArray = {bio, nullptr};
        test_support::put_asset<Extras>("ExtrasScreen", extras);
        // Only the open collection gets a text, so its entry reads "Sketches" while the other
        // entries show their keys behind a star.
        world.root->add_texts("en", {{"ART_OPEN", "Sketches"}});

        // Created before the loading screen is added, so that lines logged at any point of the
        // loading are captured.
        LogLinesSince since;
        auto loading = std::make_shared<program::ExtrasLoadingScreen>();
        program::mainMenu.add_screen(loading);
        // Loading runs in the background, so the test polls for it. The count bounds the wait:
        // after 10000 sleeps of at least a millisecond each, the test goes on and fails at the
        // checks below instead of hanging.
        for (int32_t wait = 0; wait < 10000 && !asset_cache::background_loading_finished(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.tick();
        auto* menu = MenuWorld::top<program::ExtrasScreen>();
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> told;
        // Cuts away whatever precedes the "[Extras]" tag, so the comparison does not depend on the
        // log's line prefix.
        for (const std::string& line : since.lines())
            if (line.find("[Extras]") != std::string::npos) told.push_back(line.substr(line.find("[Extras]")));
        EXPECT_EQ(told, (std::vector<std::string>{
                            "[Extras] The biography KEX_NAME rates power 7, outside 0 to 5: shown as 5 stars.",
                            "[Extras] The biography KEX_NAME rates stamina -1, outside 0 to 5: shown as 0 stars."}));
        // The loading screen has been replaced by the menu and does not remain underneath it.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        std::vector<std::string> texts;
        for (const auto& entry : menu->entryList) texts.emplace_back(entry->text.view_or_empty());
        EXPECT_EQ(texts, (std::vector<std::string>{"*CHARACTER_INFO", "Sketches", "*ART_LOCKED", "*CREDITS"}));

        // Entry 0 is the biographies and the collections follow in array order, so 2 is the locked
        // one.
        menu->selectedMenuEntryId = 2;
        tap(world, &Pad::a);
        ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        EXPECT_EQ(gui_context::messageBoxText, String("Finish the story"));
        program::mainMenu.remove_all_screens();
    });
}

TEST(ArtworkViewer, TabsWrapOverThePicturesAndBothInOneTickKeepThePicture)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto viewer = open_viewer(world, install_gallery(world));
        EXPECT_EQ(viewer->screenSubTitle.str(), "1/3");
        world.events();
        tap(world, &Pad::leftShoulder);
        EXPECT_EQ(viewer->artworkId, 2);
        EXPECT_EQ(viewer->screenSubTitle.str(), "3/3");
        tap(world, &Pad::rightShoulder);
        EXPECT_EQ(viewer->artworkId, 0);
        EXPECT_EQ(viewer->screenSubTitle.str(), "1/3");
        // Empties the recorded events, so the counts below cover only the tick with both shoulders
        // held.
        world.events();
        // Set by hand because tap presses a single button. Both steps are taken within the tick,
        // one back and one forward, so the picture stays at 0 while each direction still plays its
        // sound once.
        world.pads->pads[0].leftShoulder = world.pads->pads[0].rightShoulder = true;
        world.tick();
        EXPECT_EQ(viewer->artworkId, 0);
        const auto events = world.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "menu_option_change_left"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "menu_option_change_right"), 1);
        program::mainMenu.remove_all_screens();
    });
}

TEST(ArtworkViewer, ZoomAndControlsEaseAndThePictureOnlyPansWhereItOverflows)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto viewer = open_viewer(world, install_gallery(world));
        // Known starting values, with update_gui called directly, so that each call is exactly one
        // easing step.
        viewer->zoom = true;
        viewer->showControls = false;
        viewer->zoomFactor = 1.0f;
        viewer->controlsOffset = 0;
        viewer->update_gui();
        // Each step covers 0.33 of the remaining distance. Zoom heads for 2: 1 + 0.33 * 1 = 1.33,
        // then 1.33 + 0.33 * 0.67 = 1.5511. The panel heads for 400: 132, then 132 + 0.33 * 268 =
        // 220.44.
        EXPECT_FLOAT_EQ(viewer->zoomFactor, 1.33f);
        EXPECT_FLOAT_EQ(viewer->controlsOffset, 132.0f);
        viewer->update_gui();
        EXPECT_FLOAT_EQ(viewer->zoomFactor, 1.5511f);
        EXPECT_FLOAT_EQ(viewer->controlsOffset, 220.44f);
        EXPECT_FLOAT_EQ(viewer->find_gui_node("CONTROLS")->_posOffset.y, 220.44f);
        viewer->showControls = true;
        float before = viewer->controlsOffset;
        // Each step leaves 0.67 of the offset, so the loop relies on the snap to end soon. From
        // 220.44, fifteen steps leave about 0.54; the sixteenth would give about 0.36, which is
        // under 0.5 and becomes 0.
        while (viewer->controlsOffset > 0) {
            before = viewer->controlsOffset;
            viewer->update_gui();
        }
        EXPECT_LT(before * 0.67f, 0.5f);  // the last eased value snapped to 0
        EXPECT_GE(before, 0.5f);

        // The wide picture at zoom 1 pans 10 a tick per pad, to at most half its overflow.
        viewer->zoom = false;
        viewer->zoomFactor = 1.0f;
        viewer->pan = Vec2();
        world.pads->pads[0].dpadRight = true;
        world.pads->pads[1].dpadRight = true;
        world.tick();
        world.pads->pads[0].dpadRight = world.pads->pads[1].dpadRight = false;
        // Two pads at 10 each add up to 20. The sign is negative because pressing right moves the
        // picture left, bringing its right side into view.
        EXPECT_EQ(viewer->pan, Vec2(-20, 0));
        world.pads->pads[0].dpadUp = true;
        world.tick();
        world.pads->pads[0].dpadUp = false;
        EXPECT_EQ(viewer->pan, Vec2(-20, 0));  // no vertical overflow: clamped back
        viewer->zoom = true;
        // Already at the zoom's target, so the tick does not ease it further. The picture is now
        // 2160 high against 1080, which leaves 540 to pan each way, and the 10 upwards is kept.
        viewer->zoomFactor = 2.0f;  // zoomed in, the picture overflows upwards too
        world.pads->pads[0].dpadUp = true;
        world.tick();
        world.pads->pads[0].dpadUp = false;
        EXPECT_EQ(viewer->pan, Vec2(-20, 10));
        viewer->zoom = false;
        viewer->zoomFactor = 1.0f;
        viewer->pan = Vec2(-5000, 0);
        viewer->update_gui();
        // Half the overflow is (4000 - 1920) / 2 = 1040, so -5000 is pulled back to -1040.
        EXPECT_EQ(viewer->pan, Vec2(-1040, 0));

        // A picture the size of the screen cannot pan.
        viewer->artworkId = 1;
        viewer->pan = Vec2(300, 200);
        viewer->update_gui();
        EXPECT_EQ(viewer->pan, Vec2(0, 0));
        tap(world, &Pad::b);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
    });
}

TEST(ArtworkViewer, ACollectionWithoutPicturesShowsOnlyItsTitle)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto album = install_gallery(world);
        // Emptied before the viewer opens, since the viewer picks its first picture from this
        // array.
        album->itemArray = Array<AssetRef_s<SpriteData>>(0);
        auto viewer = open_viewer(world, album);
        viewer->zoom = true;
        tap(world, &Pad::leftShoulder);
        // With no pictures the id is -1, and the shoulder button does not move it. Zoom stays at 1
        // although it was asked for, and the subtitle is null instead of a count such as "0/0".
        EXPECT_EQ(viewer->artworkId, -1);
        EXPECT_EQ(viewer->zoomFactor, 1.0f);
        EXPECT_TRUE(viewer->screenSubTitle.is_null());
        EXPECT_EQ(viewer->screenTitle.str(), "*ART_SKETCHES");
        program::mainMenu.remove_all_screens();
    });
}

TEST(BioViewer, StarsShowTheRatingsAndTheRingKeepsASingleBiography)
{
    run_in_fresh_process([] {
        MenuWorld world;
        std::vector<std::shared_ptr<GuiNodeData>> stars;
        for (const char* name : {"STAR0", "STAR1", "STAR2", "STAR3", "STAR4"}) stars.push_back(group(name));
        auto text = std::make_shared<GuiTextData>();
        text->name = String("BIO");
        // There is only one rating row, so each star name occurs once and find_gui_node can look
        // it up from the whole screen.
        test_support::put_asset<GuiNodeData>("GUI/Bio", group("bio", {group("POWER", stars), text}));
        world.root->globals->guiBioViewer.set_Path(String("GUI/Bio"));
        auto bio = std::make_shared<Extras::BioInfo>();
        bio->fullname = String("KEX_NAME");
        bio->decription = String("KEX_BIO");
        auto extras = std::make_shared<Extras>();
        extras->bioArray = {bio};
        test_support::put_asset<Extras>("ExtrasScreen", extras);

        auto viewer = std::make_shared<program::BioViewerScreen>();
        program::mainMenu.add_screen(viewer);
        // Refreshes the layout first, so the count reflects the rating just set, then adds one for
        // each star that is not hidden.
        const auto shown = [&] {
            viewer->update_gui();
            int32_t count = 0;
            for (const char* name : {"STAR0", "STAR1", "STAR2", "STAR3", "STAR4"})
                count += !viewer->find_gui_node(name)->_isHidden;
            return count;
        };
        // Ratings beyond the range are clamped to 0 and 5. Going from 3 to 7 has to bring hidden
        // stars back, and from 7 to -1 has to hide them all again.
        for (const auto& [rating, stars] : {std::pair{3, 3}, std::pair{7, 5}, std::pair{-1, 0}, std::pair{0, 0}}) {
            // The viewer reads the same biography object that the asset holds, so a changed rating
            // shows without reopening the screen.
            bio->power = rating;
            EXPECT_EQ(shown(), stars) << rating;
        }
        EXPECT_EQ(viewer->screenTitle.str(), "*KEX_NAME");
        // In a ring of one, a step either way lands on the same biography, and down has no other
        // row to go to.
        tap(world, &Pad::dpadLeft);
        tap(world, &Pad::dpadRight);
        tap(world, &Pad::dpadDown);
        EXPECT_EQ(viewer->get_selected_menu_entry_id(0), 0);
        EXPECT_EQ(viewer->get_CurrentBio(), bio);
        program::mainMenu.remove_all_screens();
    });
}

TEST(BioViewer, WithoutBiographiesItHasNoEntriesAndBackWorks)
{
    run_in_fresh_process([] {
        MenuWorld world;
        test_support::put_asset<Extras>("ExtrasScreen", std::make_shared<Extras>());
        auto viewer = std::make_shared<program::BioViewerScreen>();
        program::mainMenu.add_screen(viewer);
        world.tick();
        EXPECT_EQ(viewer->entry_count(), 0);
        EXPECT_EQ(viewer->get_CurrentBio(), nullptr);
        // Nothing is checked afterwards: the point is that drawing without a current biography
        // gets through to the next line.
        viewer->draw();
        tap(world, &Pad::b);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
    });
}

}  // namespace

/*
 * Checks which render list a drawable lands in, given its draw order, detail flag and layer, and
 * that whole frames survive odd input. Most tests call begin and then the add methods by hand, and
 * compare the names in the lists in order; the others draw full frames. The graphics settings are
 * shared program state read while adding, so a setting changed midway affects just the sprites
 * added after it.
 */
#include "support/view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Strings = std::vector<std::string>;

// The cast is unchecked, so the list may hold nothing but TestDrawable objects, which is what
// scene.make hands out here.
std::vector<std::string> names(const SortedDrawableList& list)
{
    std::vector<std::string> result;
    for (const ISortedDrawable* d : list) result.push_back(static_cast<const TestDrawable*>(d)->name);
    return result;
}

struct AssemblyFixture : ViewFixture {
    TestDrawable& sprite(const std::string& name, float drawOrder, DetailEnum detail = DetailEnum::auto_)
    {
        TestDrawable& d = scene.make(name);
        d.drawOrder = drawOrder;
        d.detail = detail;
        return d;
    }
};

TEST_F(AssemblyFixture, UnderlaySplitsAtGroundLevelAndDropsBackgroundDetails)
{
    view->begin({0, 0, 13}, {}, 0.8f);
    // The ground includes its lower limit: -0.01 still counts as ground, while -0.0101 is already
    // underlay.
    view->add_underlay(sprite("exact", -0.01f));
    view->add_underlay(sprite("below", -0.0101f));
    program::config->gfx->backgroundDetails = false;
    // A sprite is dropped when it is both a detail and below the ground: the detail at 0 and the
    // plain sprite at -5 stay.
    view->add_underlay(sprite("far detail", -5, DetailEnum::isDetail));
    view->add_underlay(sprite("near detail", 0, DetailEnum::isDetail));
    view->add_underlay(sprite("far plain", -5));
    EXPECT_EQ(names(view->groundRenderableList), (Strings{"exact", "near detail"}));
    EXPECT_EQ(names(view->underlayRenderableList), (Strings{"below", "far plain"}));
}

TEST_F(AssemblyFixture, OverlayDetailsOffDropsFarForegroundDetails)
{
    view->begin({0, 0, 13}, {}, 0.8f);
    program::config->gfx->overlayDetails = Configuration::OverlayDetailsEnum::off;
    view->add_overlay(sprite("at one", 1.0f));
    view->add_overlay(sprite("beyond", 1.5f));
    view->add_overlay(sprite("kept", 1.5f, DetailEnum::isNotDetail));
    // Comparing NaN with a limit gives false, so a filter that dropped sprites on "order > 1"
    // alone would keep this one.
    view->add_overlay(sprite("nan", std::nanf("")));
    program::config->gfx->overlayDetails = Configuration::OverlayDetailsEnum::low;
    view->add_overlay(sprite("low", 7));
    EXPECT_EQ(names(view->overlayRenderableList), (Strings{"at one", "kept", "low"}));
}

TEST_F(AssemblyFixture, ObjectsFollowTheirLayersAndGroupsTheirParts)
{
    TestDrawable& hero = scene.make("hero");
    TestDrawable& ghost = scene.make("ghost");
    TestDrawable& pickup = scene.make("pickup");
    TestDrawable& arm = scene.make("arm");
    TestDrawable& pool = scene.make("pool");
    TestDrawable& floor = scene.make("floor");
    TestDrawable& pit = scene.make("pit");
    TestDrawable& wallPart = scene.make("wall part");
    TestDrawable& glitch = scene.make("glitch");
    TestGroup robot;
    robot.parts = {&arm};
    TestGroup wall;
    wall.parts = {&wallPart};
    // The ghost's first flag is set, which sends it behind the ground and off the gameplay plane.
    scene.characterList = {{&hero, false, true}, {&ghost, true, false}};
    scene.pickupList = {&pickup};
    scene.robotList = {&robot};
    // An entry holds either a drawable or a group. The wall has a null drawable, so its part is
    // added in its place.
    scene.physicalObjectList = {{&pool, nullptr, RenderLayerEnum::pools},
                                {&floor, nullptr, RenderLayerEnum::ground},
                                {&pit, nullptr, RenderLayerEnum::behindGround},
                                {nullptr, &wall, RenderLayerEnum::count}};
    scene.glitchObjectList = {{&glitch, nullptr, RenderLayerEnum::gameplay}};
    view->scene = &scene;
    view->begin({0, 0, 13}, {}, 0.8f);
    view->add_characters();
    view->add_objects();
    // The list keeps the order of adding: characters, pickups, robot parts, physical objects,
    // glitch objects.
    EXPECT_EQ(names(view->gameplayPlaneRenderableList), (Strings{"hero", "pickup", "arm", "wall part", "glitch"}));
    EXPECT_EQ(names(view->behindGroundRenderableList), (Strings{"ghost", "pit"}));
    EXPECT_EQ(names(view->groundRenderableList), (Strings{"floor"}));
    EXPECT_EQ(names(view->reflectionRenderableList), (Strings{"pool"}));  // pools only through reflections
}

TEST_F(AssemblyFixture, UltraFreezeDrawsNoHud)
{
    view->startOfSessionTransitionCursor = 1;
    draw_frame();
    ASSERT_NE(gui->tree("gui/hud"), nullptr);
    EXPECT_EQ(gui->tree("gui/hud")->drawCount, 1);
    scene.gameFacts.inUltraFreeze = true;
    draw_frame();
    EXPECT_FALSE(view->drawHud);
    // The count stays at 1 from the first frame: the tree still exists but was not drawn again.
    EXPECT_EQ(gui->tree("gui/hud")->drawCount, 1);
}

TEST_F(AssemblyFixture, NaNDrawOrdersGiveAFrame)
{
    const float nan = std::nanf("");
    for (int i = 0; i < 6; ++i) {
        // NaN breaks the consistent ordering a sort relies on. Sprite 3 gets order -3 with a NaN
        // plane order and slope, sprite 4 a NaN order with plane order 4.
        TestDrawable& d = scene.add_decor_sprite("n" + std::to_string(i), i % 2 ? DecorRoute::gameplayPlane : DecorRoute::underlay);
        d.drawOrder = i % 3 ? nan : float(-i);
        d.planeOrder = i % 3 ? float(i) : nan;
        d.slope = i % 2 ? nan : 0.5f;
        d.bounds = {0, 0, 10, 10};
    }
    draw_frame();
    EXPECT_FALSE(scene.log.empty());
}

}  // namespace

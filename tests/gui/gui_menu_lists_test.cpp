// The menu-entry list, the counted list and the scrollable menu list: which
// children they make, the context each child sees, what children keep, the
// three layouts and the scrolling list, which follows the screen's cursor.
#include "gui/gui_list_component_instances.h"
#include "gui_list_fixture.h"

#include <gtest/gtest.h>

namespace {

class GuiMenuLists : public GuiListFixture {
protected:
    std::shared_ptr<GuiOneChildByMenuEntryData> entries_list(Vec2 itemSize)
    {
        install_layout("GUI/test/item", probe_quad(itemSize));
        auto data = std::make_shared<GuiOneChildByMenuEntryData>();
        data->guiNodeRef.set_Path("GUI/test/item");
        return data;
    }
    static std::vector<float> lefts(const std::vector<BatchQuad>& drawn)
    {
        std::vector<float> found;
        for (const auto& q : drawn) found.push_back(q.left);
        return found;
    }
    static std::vector<float> tops(const std::vector<BatchQuad>& drawn)
    {
        std::vector<float> found;
        for (const auto& q : drawn) found.push_back(q.top);
        return found;
    }
};

TEST_F(GuiMenuLists, ABlockGetsOneChildPerEntrySeeingItsIndexInTheWholeList)
{
    ProbeMenu menu({0, 1, 0, 1, 1, 2});
    screen = &menu;
    auto data = entries_list({10, 10});
    data->subMenuId = 1;
    data->controllerId = 3;
    list_node(data, {0, 0});
    update();
    auto& list = component<GuiOneChildByMenuEntryInstance>();
    ASSERT_EQ(list.instanceArray.Length(), 3);
    const auto probes = probe(list.instanceArray);
    const GuiNodeInstance* first = list.instanceArray[0].get();
    update();
    std::vector<int32_t> seen;
    for (const auto& p : probes) {
        ASSERT_EQ(p->seen.size(), 1u);
        seen.push_back(p->seen[0].menuEntryId);
        EXPECT_EQ(p->seen[0].playerId, 3);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(list.instanceArray[0].get(), first);  // kept, not rebuilt
    // The context stays as the last child left it.
    EXPECT_EQ(gui_context::menuEntryId, 4);

    list.subMenuOverride = 2;
    update();
    EXPECT_EQ(list.instanceArray.Length(), 1);
    EXPECT_EQ(list.instanceArray[0].get(), first);  // index 0 kept its state
    list.subMenuOverride = -1;
    update();
    EXPECT_EQ(list.instanceArray.Length(), 3);
    EXPECT_NE(list.instanceArray[1], nullptr);
}

TEST_F(GuiMenuLists, ChildrenHaveNoParentSoTheListNodesHiddenFlagDoesNotReachThem)
{
    ProbeMenu menu({0, 0});
    screen = &menu;
    list_node(entries_list({10, 10}), {0, 0});
    update();
    auto& list = component<GuiOneChildByMenuEntryInstance>();
    for (const auto& child : list.instanceArray) {
        EXPECT_EQ(child->_parent, nullptr);
        EXPECT_EQ(child->find_root(), child.get());
    }
}

TEST_F(GuiMenuLists, WithoutAMenuScreenTheChildrenStayAsTheyWere)
{
    ProbeMenu menu({0, 0});
    screen = &menu;
    list_node(entries_list({10, 10}), {0, 0});
    update();
    screen = nullptr;
    update();
    EXPECT_EQ(component<GuiOneChildByMenuEntryInstance>().instanceArray.Length(), 2);
}

TEST_F(GuiMenuLists, ATemplateThatDoesNotResolveMakesNoChildren)
{
    ProbeMenu menu({0, 0});
    screen = &menu;
    auto data = std::make_shared<GuiOneChildByMenuEntryData>();
    data->guiNodeRef.set_Path("GUI/test/nowhere");
    list_node(data, {0, 0});
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(component<GuiOneChildByMenuEntryInstance>().instanceArray.Length(), 0);
}

TEST_F(GuiMenuLists, TheThreeLayoutsPlaceTheirChildren)
{
    ProbeMenu menu({0, 0, 0});
    screen = &menu;

    auto vertical = entries_list({20, 50});
    vertical->extraSpacing = 10;
    list_node(vertical, {100, 200});
    EXPECT_EQ(tops(frame()), (std::vector<float>{200, 260, 320}));

    auto horizontal = entries_list({100, 20});
    horizontal->layout = GuiOneChildByMenuEntryData::LayoutEnum::horizontal;
    list_node(horizontal, {1000, 200}, {0, 0}, {0.5f, 0});
    EXPECT_EQ(lefts(frame()), (std::vector<float>{850, 950, 1050}));

    auto none = entries_list({100, 20});
    none->layout = GuiOneChildByMenuEntryData::LayoutEnum::count;
    list_node(none, {0, 0});
    EXPECT_TRUE(frame().empty());
}

TEST_F(GuiMenuLists, AGridSkipsItsEmptySlotsAndAnchorsItsBlock)
{
    ProbeMenu menu({0, 0, 0});
    screen = &menu;
    auto grid = entries_list({100, 50});
    grid->layout = GuiOneChildByMenuEntryData::LayoutEnum::grid;
    grid->emptySlotArray = {1};
    list_node(grid, {500, 300});
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 3u);
    // Slots 0, 2 and 3: row 0 columns 0 and 2, then row 1 column 0.
    EXPECT_EQ(lefts(drawn), (std::vector<float>{500, 700, 500}));
    EXPECT_EQ(tops(drawn), (std::vector<float>{300, 300, 350}));

    // A width override of 5 and a height override of 2: the block anchored
    // is 5 columns by gridSize.y (3) rows, 500 x 150.
    grid->emptySlotArray = {};
    list_node(grid, {1000, 500}, {0, 0}, {1, 1});
    update();
    auto& list = component<GuiOneChildByMenuEntryInstance>();
    list.gridWidthOverride = 5;
    list.gridHeightOverride = 2;
    const auto anchored = frame();
    ASSERT_EQ(anchored.size(), 3u);
    EXPECT_EQ(lefts(anchored), (std::vector<float>{500, 600, 700}));
    EXPECT_EQ(anchored[0].top, 350);

    // No columns at all counts as one.
    grid->gridSize = {0, 3};
    list_node(grid, {0, 0});
    EXPECT_EQ(tops(frame()), (std::vector<float>{0, 50, 100}));
}

TEST_F(GuiMenuLists, AVerticalListDrawsEveryEntryWhateverItsNodesSizeAndSelection)
{
    ProbeMenu menu(std::vector<int32_t>(10, 0));
    screen = &menu;
    auto data = entries_list({20, 50});
    data->extraSpacing = 10;
    // A node three rows high: the rows past it continue downwards.
    list_node(data, {100, 200}, {0, 170});
    std::vector<float> expected;
    for (int32_t i = 0; i < 10; ++i) expected.push_back(200.0f + 60.0f * static_cast<float>(i));
    for (const int32_t selected : {-1, 0, 9}) {
        menu.selected = selected;
        EXPECT_EQ(tops(frame()), expected) << selected;
    }
}

TEST_F(GuiMenuLists, ACountedListFollowsItsCount)
{
    install_layout("GUI/test/item", probe_quad({10, 30}));
    auto data = std::make_shared<GuiMultiChildrenData>();
    data->guiNodeRef.set_Path("GUI/test/item");
    list_node(data, {0, 0});
    update();
    auto& list = component<GuiMultiChildrenInstance>();
    list.count = 4;
    EXPECT_EQ(tops(frame()), (std::vector<float>{0, 30, 60, 90}));
    const GuiNodeInstance* kept = list.instanceArray[1].get();
    list.count = 2;
    frame();
    list.count = 3;
    frame();
    EXPECT_EQ(list.instanceArray[1].get(), kept);
    EXPECT_NE(list.instanceArray[2], nullptr);
}

class GuiScrollableMenuList : public GuiMenuLists {
protected:
    GuiOneScrollableChildByMenuEntryInstance& make(CurveKeyTypeEnum curve = CurveKeyTypeEnum::once)
    {
        install_layout("GUI/test/row", probe_quad({100, 40}));
        auto data = std::make_shared<GuiOneScrollableChildByMenuEntryData>();
        data->guiNodeRef.set_Path("GUI/test/row");
        data->verticalElementCount = 5;
        data->scrollCurveType = curve;
        list_node(data, {0, 0});
        menu.selected = 0;
        update();
        return component<GuiOneScrollableChildByMenuEntryInstance>();
    }
    // The screen's cursor moves to `entry`; one logic tick, then `draws`
    // drawn frames. A step of the default speed adds 5 x 0.016666668 per
    // frame in single precision: 0.99999988 after 12 frames, 1 after 13.
    void select(int32_t entry, int32_t draws)
    {
        menu.selected = entry;
        update();
        for (int32_t i = 0; i < draws; ++i) draw_root(*tree, true);
    }
    // The rows drawn by one draw: the first one's top and how many.
    std::pair<float, size_t> drawn_rows()
    {
        mark();
        draw_root(*tree, true);
        const auto drawn = quads();
        return {drawn.empty() ? 0.0f : drawn[0].top, drawn.size()};
    }
    ProbeMenu menu{std::vector<int32_t>(20, 0)};
};

TEST_F(GuiScrollableMenuList, ScrollsOnceTheSelectionPassesTheWindowAndBackOnEachStepUp)
{
    screen = &menu;
    auto& list = make();
    ASSERT_EQ(list.instanceArray.Length(), 20);
    for (int32_t step = 1; step <= 6; ++step) {
        select(step, 13);
        EXPECT_EQ(list.scrollMenuSelectedEntry, step);
        EXPECT_EQ(list.scrollValue, 0.0f);
    }
    select(7, 13);
    EXPECT_EQ(list.scrollMenuSelectedEntry, 7);
    EXPECT_EQ(list.scrollValue, -40.0f);
    update();  // the cursor stays: the context says what the list selected
    EXPECT_EQ(gui_context::scrollMenuSelectedEntry, 7);
    EXPECT_EQ(gui_context::menuEntryId, 7);
    select(6, 13);
    EXPECT_EQ(list.scrollMenuSelectedEntry, 6);
    EXPECT_EQ(list.scrollValue, 0.0f);
    for (int32_t entry = 5; entry >= 0; --entry) select(entry, 13);
    EXPECT_EQ(list.scrollMenuSelectedEntry, 0);
    EXPECT_EQ(list.scrollValue, 0.0f);
}

// Menus wrap round from the last entry to the first and back, move on a
// held direction faster than a scroll step lasts, and skip entries that
// cannot be chosen: the list still selects what the screen selects and
// shows it among its rows.
TEST_F(GuiScrollableMenuList, FollowsTheScreensCursorWhenTheMenuWrapsRepeatsOrSkips)
{
    screen = &menu;
    auto& list = make(CurveKeyTypeEnum::linear);
    const auto shows = [&](int32_t entry) {
        const float rowTop = 40.0f * static_cast<float>(entry) + list.scrollValue;
        return !list.instanceArray[entry]->_isHidden && rowTop >= 0.0f && rowTop + 40.0f <= 7 * 40.0f;
    };
    struct Move {
        const char* what;
        int32_t entry;
        int32_t draws;
        float scroll;
    };
    const Move moves[] = {
        {"up round to the last", 19, 13, -13 * 40.0f},
        {"down round to the first", 0, 13, 0.0f},
        {"past a locked entry", 2, 13, 0.0f},
        {"held down, a tick apart", 3, 0, 0.0f},
        {"held down", 4, 0, 0.0f},
        {"held down", 5, 0, 0.0f},
        {"held down", 6, 0, 0.0f},
        {"held down", 7, 0, -40.0f},
        {"held down", 8, 13, -80.0f},
        {"up past a locked entry", 6, 13, 0.0f},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        select(move.entry, move.draws);
        EXPECT_EQ(list.scrollMenuSelectedEntry, move.entry);
        EXPECT_EQ(gui_context::scrollMenuSelectedEntry, move.entry);
        EXPECT_EQ(list.scrollValue, move.scroll);
        EXPECT_TRUE(shows(move.entry));
    }
    // A cursor on no entry leaves the list where it is.
    select(-1, 13);
    EXPECT_EQ(list.scrollMenuSelectedEntry, 6);
}

TEST_F(GuiScrollableMenuList, ShowsTheRowsOfItsViewAndHidesTheRest)
{
    screen = &menu;
    make(CurveKeyTypeEnum::linear);
    // Seven rows: the window of five and the two the selection passes
    // before the list scrolls.
    EXPECT_EQ(drawn_rows(), (std::pair<float, size_t>{0.0f, 7}));
    select(10, 13);
    // Four rows scrolled off the top: rows 4 to 10 show, at the top.
    EXPECT_EQ(drawn_rows(), (std::pair<float, size_t>{0.0f, 7}));
    select(19, 13);
    EXPECT_EQ(drawn_rows(), (std::pair<float, size_t>{0.0f, 7}));
}

TEST_F(GuiScrollableMenuList, TheCurveMovesTheDrawnRowsFromThePreviousScroll)
{
    screen = &menu;
    for (CurveKeyTypeEnum curve : {CurveKeyTypeEnum::once, CurveKeyTypeEnum::hold, CurveKeyTypeEnum::linear}) {
        auto& list = make(curve);
        list.scrollMenuSelectedEntry = 6;
        select(7, 0);
        ASSERT_EQ(list.scrollValue, -40.0f);
        mark();
        draw_root(*tree, true);  // a twelfth of the step
        const auto drawn = quads();
        // Rows 1 to 7 are in the new view.
        ASSERT_EQ(drawn.size(), 7u);
        // Quads land on whole pixels.
        const float expected = curve == CurveKeyTypeEnum::linear ? 40.0f - 40.0f / 12 : 40.0f;
        EXPECT_NEAR(drawn[0].top, expected, 0.7) << static_cast<int>(curve);
        EXPECT_NEAR(drawn[1].top, expected + 40, 0.7);
    }
}

}  // namespace

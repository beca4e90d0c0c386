// The star and extra-life counters: the stars' pace, the count above the
// maximum, the growing star's look, and the extra bars' shares and colours.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui_list_fixture.h"

#include <gtest/gtest.h>

namespace {

// Every test here plays as player 1, so the two-entry player array, the id in gui_context and the
// index set_count writes to have to agree; a count written to another slot would not reach the
// list. The star layout carries a text node beside its quad, which is where the count above the
// maximum is read.
class GuiMoveStars : public GuiListFixture {
protected:
    GuiMoveStars()
    {
        game::state = std::make_shared<GameState>();
        game::state->playerStateArray = Array<PlayerState_s>(2);
        auto number = std::make_shared<GuiTextData>();
        number->name = "TEXT_NUMBER";
        auto star = container("star", {quad("shape", {0, 0}, {10, 10}), number});
        install_layout("GUI/test/star", star);
        data = std::make_shared<GuiMovestarsData>();
        data->guiNodeRef.set_Path("GUI/test/star");
        data->offset = {20, 0};
        list_node(data, {100, 100});
        gui_context::playerId = 1;
    }
    // The state is a global that outlives the fixture, so it is cleared to keep these players out
    // of the next test.
    ~GuiMoveStars() override { game::state = nullptr; }

    void set_count(int32_t stars) { game::state->playerStateArray[1].starCount = stars; }
    GuiMovestarsInstance& stars() const { return component<GuiMovestarsInstance>(); }
    // Hidden stars stay in the instance array, so the length tells how many were ever built:
    // {true, true, false} means three built and the last one hidden.
    std::vector<bool> visible() const
    {
        std::vector<bool> shown;
        for (const auto& star : stars().instanceArray) shown.push_back(!star->_isHidden);
        return shown;
    }
    // Both the index and the text lookup are used unchecked, so the star must already have been
    // built by an update and must hold the TEXT_NUMBER node.
    std::string number(int32_t star) const
    {
        auto* text = dynamic_cast<GuiTextInstance*>(stars().instanceArray[star]->find_node_in_children("TEXT_NUMBER"));
        return std::string(text->_text.view_or_empty());
    }
    std::shared_ptr<GuiMovestarsData> data;
};

TEST_F(GuiMoveStars, AboveTheMaximumOneStarShowsTheCountThenTheStarsRegrowAtTheGainPace)
{
    data->gainDuration = 2;
    set_count(5);
    update();
    EXPECT_EQ(stars().tweenedValue, 1.0f);
    EXPECT_EQ(visible(), (std::vector<bool>{true}));
    EXPECT_EQ(number(0), "5\xC3\x97");
    // Coming down from the count display, the value starts again from the single star: with a gain
    // of 2 updates per star each update adds 0.5, giving 1.5, 2, 2.5 and 3, where it stops.
    set_count(3);
    std::vector<float> pace;
    for (int32_t i = 0; i < 5; ++i) {
        update();
        pace.push_back(stars().tweenedValue);
    }
    EXPECT_EQ(pace, (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f, 3.0f}));
    EXPECT_EQ(number(0), "");
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(GuiMoveStars, TheStarBeingGainedGrowsInFromLargerAndTransparent)
{
    data->easing = CurveKeyTypeEnum::linear;
    set_count(1);
    update();
    // The pace is set only after the first star is in place, so the first star appears at once and
    // just the second one is animated: one update of ten gives 1 + 1/10 = 1.1.
    data->gainDuration = 10;
    set_count(2);
    const auto drawn = frame();
    EXPECT_NEAR(stars().tweenedValue, 1.1f, 1e-6);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].right - drawn[0].left, 10);
    // The second star sits one offset from the node, 100 + 20 = 120, and its left edge stays there
    // while it is enlarged.
    EXPECT_EQ(drawn[1].left, 120);
    EXPECT_NEAR(drawn[1].right - drawn[1].left, 19, 1);  // 1.9 times its size
    EXPECT_EQ(drawn[1].color.A, 25);                    // opacity 0.1
    // Nine more steps of a tenth complete the ten, and the value must land exactly on 2 with no
    // rounding left over.
    for (int32_t i = 0; i < 9; ++i) update();
    EXPECT_EQ(stars().tweenedValue, 2.0f);

    // The default curve gives 0: the new star shows at full size at once.
    data->easing = CurveKeyTypeEnum::once;
    set_count(3);
    const auto once = frame();
    ASSERT_EQ(once.size(), 3u);
    EXPECT_EQ(once[2].right - once[2].left, 10);
    EXPECT_EQ(once[2].color.A, 255);
}

TEST_F(GuiMoveStars, WithoutASpendPaceASpentStarGoesOnTheNextUpdate)
{
    set_count(3);
    update();
    // No spend duration is set, so one update takes the value from 3 straight to 2; the third star
    // is hidden but stays in the array.
    set_count(2);
    update();
    EXPECT_EQ(stars().tweenedValue, 2.0f);
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, false}));
    // A player id outside the players counts no stars.
    gui_context::playerId = 7;
    update();
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, false}));
}

class GuiExtraLifeBars : public GuiListFixture {
protected:
    GuiExtraLifeBars()
    {
        install_layout("GUI/test/bar", probe_quad({50, 10}));
        data = std::make_shared<GuiExtraLifeBarsData>();
        data->guiNodeRef.set_Path("GUI/test/bar");
        data->offset = {0, 20};
        list_node(data, {0, 0});
        fighter->overrideMaxLife = Fix::from_int(300);
    }
    // Sets the life and the context's character together before the update, because the bars read
    // both. The context gets a raw pointer, which stays good as long as the fixture holds the
    // fighter.
    void update_with_life(int32_t life)
    {
        fighter->life = Fix::from_int(life);
        gui_context::character = fighter.get();
        update();
    }
    GuiExtraLifeBarsInstance& bars() const { return component<GuiExtraLifeBarsInstance>(); }
    std::vector<bool> visible() const
    {
        std::vector<bool> shown;
        for (const auto& bar : bars().instanceArray) shown.push_back(!bar->_isHidden);
        return shown;
    }
    std::shared_ptr<GuiExtraLifeBarsData> data;
    std::shared_ptr<Character> fighter = std::make_shared<Character>();
};

TEST_F(GuiExtraLifeBars, EachBarReadsItsShareOfTheLifeAboveTheFirstHundred)
{
    update_with_life(250);
    ASSERT_EQ(bars().instanceArray.Length(), 2);
    // Probes attach to bars that exist, so the first update builds the two bars and the second,
    // with the same life, gives the probes something to record. Life 250 leaves 150 above the
    // first hundred: 100 fills bar one and the other 50 is half of bar two.
    const auto probes = probe(bars().instanceArray);
    update_with_life(250);
    EXPECT_EQ(probes[0]->seen[0].barAmount, 1.0f);
    EXPECT_EQ(probes[0]->seen[0].barMax, 1.0f);
    EXPECT_EQ(probes[0]->seen[0].barType, 1);
    EXPECT_NEAR(probes[1]->seen[0].barAmount, 0.5f, 1e-5);
    EXPECT_EQ(probes[1]->seen[0].barMax, 1.0f);
    EXPECT_EQ(probes[1]->seen[0].barType, 2);

    update_with_life(100);  // exactly the main bar: no extra bar
    EXPECT_EQ(visible(), (std::vector<bool>{false, false}));
}

TEST_F(GuiExtraLifeBars, ADropHidesTheBarsPastTheCountAndKeepsThem)
{
    fighter->overrideMaxLife = Fix::from_int(400);
    // 350 leaves 250 above the first hundred, which needs three bars; 150 leaves 50, which needs
    // one, and the other two remain in the array as hidden.
    update_with_life(350);
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
    update_with_life(150);
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
    // Beyond four extra bars: four.
    fighter->overrideMaxLife = Fix::from_int(900);
    update_with_life(900);
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(GuiExtraLifeBars, BarsTakeTheColoursInTurnOneStepFromTheNode)
{
    // Two colours serve three bars, so the third wraps round to the first colour. Bar i stands at
    // (i + 1) times the offset: 20 for the first and 60 for the third, unlike the stars, whose
    // first one stands on the node itself.
    data->colorArray = {Color_s(255, 0, 0, 255), Color_s(0, 0, 255, 255)};
    fighter->life = Fix::from_int(350);
    gui_context::character = fighter.get();
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].top, 20);
    EXPECT_EQ(drawn[2].top, 60);
    EXPECT_EQ(drawn[0].color, (fna::Color{255, 0, 0, 255}));
    EXPECT_EQ(drawn[1].color, (fna::Color{0, 0, 255, 255}));
    EXPECT_EQ(drawn[2].color, (fna::Color{255, 0, 0, 255}));
}

}  // namespace

// The bonus row and the boss bars: items and counts, dimmed icons, bounded
// bonus indexes, the row shrinking to its node, the boss column and the
// survival row, and the double-boss bar.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui_list_fixture.h"
#include "schema/character_data.h"
#include "schema/meta_game_global_state.h"
#include "schema/survival/survival_config_data.h"
#include "support/cached_assets.h"
#include "support/stand_in_game_mode.h"
#include "support/stand_in_survival_run.h"

#include <gtest/gtest.h>

namespace {

// Checks list components that build one child per bonus or per boss from a layout asset, reading
// either the child instances or the quads they draw. Both fixtures follow the same path: install
// the data assets and an item layout, point the list's data at that layout, then let each test
// fill a game and run updates or a frame. The assets sit in a shared cache under fixed names, so
// the fixtures drop their data records again. The game must be filled before the first update,
// since the lists take their length from it.
class GuiBonusList : public GuiListFixture {
protected:
    GuiBonusList()
    {
        auto config = std::make_shared<SurvivalConfigData>();
        config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>(8);
        // The array starts with empty pointers, so each entry needs its own record. Valid bonus
        // indexes are therefore 0 to 7.
        for (auto& bonus : config->bonusArray) bonus = std::make_shared<SurvivalBonus>();
        // Only bonus 7 has a life condition: it is met at 50 percent of the maximum life or more.
        config->bonusArray[7]->lifeComparison = utils::ComparisonEnum::greaterOrEqual;
        config->bonusArray[7]->lifeComparisonReferencePercentage = 50;
        test_support::put_asset("SurvivalConfig", config);
        auto icon = std::make_shared<GuiAnimatedSpriteData>();
        // The helpers below find the two children by these exact names, so a renamed child would
        // give them null.
        icon->name = "ASPRITE";
        auto count = std::make_shared<GuiTextData>();
        count->name = "COUNT";
        auto item = container("item", {icon, count});
        item->localSize = {60, 60};
        install_layout("GUI/test/bonus", item);
        data = std::make_shared<GuiOneChildByBonusData>();
        data->guiNodeRef.set_Path("GUI/test/bonus");
    }
    // The cache outlives the test; a table left in it would be found by later tests under the same
    // name.
    ~GuiBonusList() override { test_support::drop_asset<SurvivalConfigData>("SurvivalConfig"); }

    GuiOneChildByBonusInstance& bonuses() const { return component<GuiOneChildByBonusInstance>(); }
    // Expects the item to hold a text called COUNT, as the result is used without a null check. A
    // text that is not set reads as an empty string.
    std::string count_text(int32_t item) const
    {
        auto* text = dynamic_cast<GuiTextInstance*>(bonuses().instanceArray[item]->find_node_in_children("COUNT"));
        return std::string(text->_text.view_or_empty());
    }
    GuiNodeInstance& icon(int32_t item) const { return *bonuses().instanceArray[item]->find_node_in_children("ASPRITE"); }
    std::shared_ptr<GuiOneChildByBonusData> data;
};

TEST_F(GuiBonusList, OneItemPerBonusWithItsCountAndUnmetLifeConditionsDimmed)
{
    ListGame game(1);
    // Equal indexes share an item: 3 occurs once and shows no number, 7 occurs four times and
    // shows 4.
    game.global->playerArray[0].bonusIdArray = {3, 7, 7, 7, 7};
    list_node(data, {0, 0}, {300, 60});
    gui_context::playerId = 0;
    update();
    ASSERT_EQ(bonuses().instanceArray.Length(), 2);
    EXPECT_EQ(count_text(0), "");
    EXPECT_EQ(count_text(1), "4");
    // Without a character nothing is dimmed.
    EXPECT_FALSE(icon(1)._overrideColor);

    auto fighter = game.add_character(0);
    // With the maximum fixed at 100, life points equal percent: 40 misses the condition of bonus
    // 7, and exactly 50 meets it.
    fighter->overrideMaxLife = Fix::from_int(100);
    fighter->life = Fix::from_int(40);
    update();
    EXPECT_FALSE(icon(0)._overrideColor);  // no condition
    EXPECT_TRUE(icon(1)._overrideColor);
    EXPECT_EQ(icon(1)._color, Color_s(127, 127, 127, 127));
    fighter->life = Fix::from_int(50);
    update();
    EXPECT_FALSE(icon(1)._overrideColor);
}

TEST_F(GuiBonusList, ABonusIndexOutsideTheTableHidesItsItem)
{
    ListGame game(1);
    // The table has 8 entries, so 42 and -3 are out of range. They still take up an item, which
    // keeps the items in step with the indexes, but that item is hidden.
    game.global->playerArray[0].bonusIdArray = {42, 1, -3};
    list_node(data, {0, 0}, {300, 60});
    gui_context::playerId = 0;
    update();
    ASSERT_EQ(bonuses().instanceArray.Length(), 3);
    EXPECT_TRUE(bonuses().instanceArray[0]->_isHidden);
    EXPECT_FALSE(bonuses().instanceArray[1]->_isHidden);
    EXPECT_TRUE(bonuses().instanceArray[2]->_isHidden);
}

TEST_F(GuiBonusList, ARowTooLongForItsNodeShrinksItsStepToFillIt)
{
    ListGame game(1);
    // Ten bonuses of ten distinct indexes need ten table entries.
    auto config = std::make_shared<SurvivalConfigData>();
    config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>(10);
    for (auto& bonus : config->bonusArray) bonus = std::make_shared<SurvivalBonus>();
    // Takes the place of the fixture's table of 8 under the same name; with that one, indexes 8
    // and 9 would be hidden and draw nothing.
    test_support::put_asset("SurvivalConfig", config);
    game.global->playerArray[0].bonusIdArray = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // One quad per item, so the quads of a frame can be read as the positions of the items.
    auto marker = quad("mark", {0, 0}, {60, 10});
    auto item = container("item", {marker});
    item->localSize = {60, 60};
    install_layout("GUI/test/bonus", item);
    list_node(data, {100, 0}, {300, 60});
    gui_context::playerId = 0;
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 10u);
    // The span of 540 shrinks to the room of 240: a step of 60 x 240 / 540.
    EXPECT_NEAR(drawn[1].left - drawn[0].left, 60.0f * 240 / 540, 1);
    EXPECT_EQ(drawn[0].left, 100);
    // The last item starts at 100 + 9 x 26.67 = 340 and is 60 wide, so it ends at 400, the right
    // edge of the node.
    EXPECT_NEAR(drawn[9].right, 400, 1);
}

// Provides a boss record and a 400 by 80 bar. The story and survival references name the same
// layout, so the tests differ only in how the list arranges its bars.
class GuiBossList : public GuiListFixture {
protected:
    GuiBossList()
    {
        bossData->isBoss = true;
        test_support::put_asset("characters/boss", bossData);
        auto bar = container("bar", {quad("fill", {0, 0}, {400, 80})});
        bar->localSize = {400, 80};
        install_layout("GUI/test/boss", bar);
        data = std::make_shared<GuiOneChildPerBossData>();
        data->guiNodeRef.set_Path("GUI/test/boss");
        data->guiNodeRefSurvival.set_Path("GUI/test/boss");
    }
    ~GuiBossList() override { test_support::drop_asset<CharacterData>("characters/boss"); }

    // Makes a living boss outside the player slots. Its life must be above zero, since a boss at
    // zero loses its bar, and all bosses share one data record.
    std::shared_ptr<Character> add_boss(ListGame& game)
    {
        game.state->bossMode = true;
        auto boss = game.add_character(-1);
        boss->dataRef.set_Path("characters/boss");
        boss->life = Fix::from_int(100);
        return boss;
    }
    std::shared_ptr<CharacterData> bossData = std::make_shared<CharacterData>();
    std::shared_ptr<GuiOneChildPerBossData> data;
};

TEST_F(GuiBossList, StoryBossBarsFormACentredColumnEachPointingTheContextAtItsBoss)
{
    ListGame game(1);
    auto first = add_boss(game);
    auto second = add_boss(game);
    list_node(data, {500, 500});
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 2u);
    // Two bars of 80 make a column of 160 centred on y = 500, so it starts at 420 and the second
    // bar at 500.
    EXPECT_EQ(drawn[0].top, 420);
    EXPECT_EQ(drawn[1].top, 500);
    update();
    // Each bar points the context at its own boss in turn, so after an update the last one
    // remains.
    EXPECT_EQ(gui_context::character, second.get());
    // A boss gone: its bar goes with it.
    second->life = Fix();
    update();
    EXPECT_EQ(component<GuiOneChildPerBossInstance>().instanceArray.Length(), 1);
}

TEST_F(GuiBossList, SurvivalBarsShareTheNodesWidthAtMostTheirSize)
{
    ListGame game(1);
    const StandInSurvivalRun survivalRun;
    game.global->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
    for (int32_t i = 0; i < 3; ++i) add_boss(game);
    list_node(data, {100, 0}, {900, 80});
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 3u);
    // r = 900 / 3 / 400 = 0.75: bars of 300, each origin in the middle of its cell.
    EXPECT_EQ(drawn[0].right - drawn[0].left, 300);
    // The cells are 300 wide and start at 100, so their middles lie at 250, 550 and 850. The quad
    // begins at the bar's origin, which makes these its left edges.
    EXPECT_EQ(drawn[0].left, 250);
    EXPECT_EQ(drawn[1].left, 550);
    EXPECT_EQ(drawn[2].left, 850);
}

TEST_F(GuiBossList, ADoubleBossLevelShowsOneBar)
{
    ListGame game(1);
    // The path of a double portrait is enough to mark the pair; this test installs no sprite for
    // it. Both bosses read this record, and the list makes one bar instead of two.
    bossData->doublePortraitSpriteRef.set_Path("GUI/test/portrait");
    add_boss(game);
    add_boss(game);
    list_node(data, {0, 0});
    update();
    ASSERT_EQ(component<GuiOneChildPerBossInstance>().instanceArray.Length(), 1);
    EXPECT_FALSE(component<GuiOneChildPerBossInstance>().instanceArray[0]->_isHidden);
}

}  // namespace

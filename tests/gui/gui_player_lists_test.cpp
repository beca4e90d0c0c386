// The player lists: one child per playing player, spread across the HUD,
// in quarters or over the characters, hidden when out of the game.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui_list_fixture.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_global_state.h"

#include <gtest/gtest.h>

namespace {

// Checks the GUI lists that make one child per player or per player slot, mostly by the quads a
// frame draws and by the child array after an update. The first fixture swaps in a fresh
// configuration for each test and covers HUD panels, quarters and arrows over characters; a second
// fixture, further down, covers the list of online player slots. A test sets up a game or slots,
// puts the list's data on a node, and then updates or draws a frame. Child counts and pointers are
// read only after such a step.
class GuiPlayerLists : public GuiListFixture {
protected:
    GuiPlayerLists()
    {
        savedConfig = program::config;
        // A new configuration lets a test change settings such as the arrow minimum without the
        // next test seeing them.
        program::config = std::make_shared<Configuration>();
    }
    // Restoring in the destructor also covers a test that an ASSERT ends early.
    ~GuiPlayerLists() override { program::config = savedConfig; }

    std::shared_ptr<GuiOneChildByPlayerData> players_list(std::shared_ptr<GuiNodeData> item)
    {
        install_layout("GUI/test/panel", item);
        auto data = std::make_shared<GuiOneChildByPlayerData>();
        data->guiNodeRef.set_Path("GUI/test/panel");
        // Off by default here, because most tests add no character and a player without one would
        // have its panel hidden.
        data->hideIfDead = false;
        return data;
    }
    GuiOneChildByPlayerInstance& list() const { return component<GuiOneChildByPlayerInstance>(); }
    // Left edges in draw order, which the tests compare with the order of the players.
    static std::vector<float> lefts(const std::vector<BatchQuad>& drawn)
    {
        std::vector<float> found;
        for (const auto& q : drawn) found.push_back(q.left);
        return found;
    }
    std::shared_ptr<Configuration> savedConfig;
};

TEST_F(GuiPlayerLists, TheHudSpreadsOnePanelPerPlayerAcrossTheNode)
{
    ListGame game(2);
    // The node spans 100 to 1100. The first panel starts at the left edge and the last ends at the
    // right one: 1100 - 200 = 900.
    list_node(players_list(probe_quad({200, 10})), {100, 0}, {1000, 50});
    EXPECT_EQ(lefts(frame()), (std::vector<float>{100, 900}));

    ListGame alone(1);
    list_node(players_list(probe_quad({200, 10})), {100, 0}, {1000, 50});
    EXPECT_EQ(lefts(frame()), (std::vector<float>{100}));
}

TEST_F(GuiPlayerLists, ChildrenStandForIdsZeroToNMinusOneAndKeepTheirState)
{
    ListGame game(2);
    list_node(players_list(probe_quad({200, 10})), {0, 0}, {1000, 50});
    update();
    // Plain addresses, kept only to show that a change in the number of players reuses the
    // existing children instead of building new ones.
    const GuiNodeInstance* first = list().childArray[0].get();
    const GuiNodeInstance* second = list().childArray[1].get();
    game.set_playing(2, true);
    update();
    ASSERT_EQ(list().childArray.Length(), 3);
    EXPECT_EQ(list().childArray[0].get(), first);
    EXPECT_EQ(list().childArray[1].get(), second);

    game.set_playing(1, false);  // players 0 and 2 play: children for ids 0 and 1
    update();
    ASSERT_EQ(list().childArray.Length(), 2);
    // The probes go in before the next update, so their first record already sees the character
    // added below.
    const auto probes = probe(list().childArray);
    // The character belongs to id 1, which is not playing, while player 2 is. The second child
    // still shows it, since children follow their index and not the list of playing ids.
    auto fighter = game.add_character(1);
    update();
    EXPECT_EQ(probes[0]->seen[0].playerId, 0);
    EXPECT_EQ(probes[0]->seen[0].character, nullptr);
    EXPECT_EQ(probes[1]->seen[0].playerId, 1);
    EXPECT_EQ(probes[1]->seen[0].character, fighter.get());
}

TEST_F(GuiPlayerLists, QuartersSplitTheNodeInFour)
{
    ListGame game(3);
    auto item = probe_quad({100, 10});
    // Anchored at its middle, so the quad's left edge lies 50 before the child's origin.
    item->anchor = {0.5f, 0};
    auto data = players_list(item);
    data->isHud = false;
    // Three quarters take 1200 of the 1600 and are centred on x = 1000, so they cover 400 to 1600
    // and their centres are at 600, 1000 and 1400.
    list_node(data, {1000, 0}, {1600, 50}, {0.5f, 0});
    // q = 400; the first origin is at x - 600 + 200 = x - 400, the quad's left 50 before.
    EXPECT_EQ(lefts(frame()), (std::vector<float>{550, 950, 1350}));
}

TEST_F(GuiPlayerLists, APlayerOutOfTheGameHasItsPanelHiddenAfterEveryUpdate)
{
    ListGame game(2);
    // Only player 0 gets a character; player 1 plays without one and so counts as out of the game.
    game.add_character(0);
    auto data = players_list(probe_quad({200, 10}));
    data->hideIfDead = true;
    list_node(data, {0, 0}, {1000, 50});
    // The second pass checks that another update does not bring the hidden panel back.
    for (int32_t i = 0; i < 2; ++i) {
        update();
        EXPECT_FALSE(list().childArray[0]->_isHidden);
        EXPECT_TRUE(list().childArray[1]->_isHidden);
    }
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(GuiPlayerLists, ArrowsNeedEnoughPlayersAndReadTheLocalisedLabels)
{
    program::config->hudMinArrowDisplay = 3;
    auto label = std::make_shared<GuiTextData>();
    label->name = "PLAYER_ID";
    auto data = players_list(container("arrow", {label}));
    data->isHud = false;
    data->isArrow = true;
    {
        // The inner scope ends the game of two before the game of three starts. Two players are
        // below the minimum of three, so the list node itself is hidden and no child array is
        // made.
        ListGame game(2);
        list_node(data, {0, 0});
        update();
        EXPECT_TRUE(tree->find_node_in_children("list")->_isHidden);
        EXPECT_TRUE(list().childArray.is_null());
    }
    ListGame game(3);
    list_node(data, {0, 0});
    update();
    ASSERT_EQ(list().childArray.Length(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        // The cast gives null both for a missing node and for one of another type, and the
        // assertion below catches either.
        auto* text = dynamic_cast<GuiTextInstance*>(list().childArray[i]->find_node_in_children("PLAYER_ID"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->_text, main_::get_string(main_::get_px_string_identifier(i)));
    }
}

TEST_F(GuiPlayerLists, AnArrowSitsOverItsCharacterNeverBelowTheFloorLine)
{
    program::config->hudMinArrowDisplay = 1;
    main_::get_GraphicsConfig()->gamepadColorByPlayerId = {Color_s(255, 0, 0, 255), Color_s(0, 255, 0, 255),
                                                           Color_s(0, 0, 255, 255), Color_s(9, 9, 9, 255)};
    auto data = players_list(probe_quad({10, 10}));
    data->isHud = false;
    data->isArrow = true;
    ListGame game(3);
    // The default camera sees 19.2 x 10.8 units around (0, 0): k = 1.
    auto standing = game.add_character(0, FixVec3(Fix::from_int(2), Fix(), Fix()));
    // The top of the hurt box is above the 1.15 floor and is used as it is: u = 11.6 and v = 5.4 +
    // 2 = 7.4, which gives (1160, 340).
    standing->hurtBox.max.y = Fix::from_int(2);
    auto lying = game.add_character(1, FixVec3(Fix::from_int(-3), Fix(), Fix::from_int(-1)));
    // A top of 0.5 is below the floor, so 1.15 replaces it: u = 6.6 and v = 1 + 5.4 + 1.15 = 7.55,
    // which gives (660, 325).
    lying->hurtBox.max.y = Fix::from_float(0.5f);
    auto gone = game.add_character(2);
    // A negative hurt box height takes the character's arrow away, so three players draw two
    // quads.
    gone->hurtBoxHeight = Fix::from_int(-1);
    // The node's own position has no part in the expected places: arrows follow the characters.
    list_node(data, {500, 500});
    const auto drawn = frame();
    ASSERT_EQ(drawn.size(), 2u);
    // u = x + 9.6; v = -z + 5.4 + max(top, 1.15); at (100 u, 1080 - 100 v).
    EXPECT_NEAR(drawn[0].left, 1160, 1);
    EXPECT_NEAR(drawn[0].top, 340, 1);
    EXPECT_EQ(drawn[0].color, (fna::Color{255, 0, 0, 255}));
    EXPECT_NEAR(drawn[1].left, 660, 1);
    EXPECT_NEAR(drawn[1].top, 1080 - 755, 1);
    EXPECT_EQ(drawn[1].color, (fna::Color{0, 255, 0, 255}));

    // A camera at the plane sees nothing: no arrow.
    game.level->cameraList[0]->position.z = Fix();
    EXPECT_TRUE(frame().empty());
}

}  // namespace

namespace {

class GuiPlayerSlotList : public GuiListFixture {
protected:
    ~GuiPlayerSlotList() override
    {
        // The slots are global, so each one is reset for the tests that follow.
        for (const auto& slot : online::all_internal_player_slots()->slotArray) slot->reset();
    }
    // Makes the slot a local one. Passing noController leaves it waiting for a controller.
    static void set_slot(int32_t index, int32_t controller)
    {
        auto& slot = *online::all_internal_player_slots()->slotArray[index];
        slot.type = online::PlayerSlotTypeEnum::localToMaster;
        slot.machineAndController = std::make_shared<online::MachineControllerPair>(MachineId_s{}, controller);
    }
};

TEST_F(GuiPlayerSlotList, OnlyTheFirstSlotWaitingForAControllerIsShownAndTheOthersKeepTheirPlace)
{
    set_slot(0, online::noController);
    set_slot(1, online::noController);
    set_slot(2, 0);
    set_slot(3, 1);
    ProbeMenu menu({0});
    screen = &menu;
    install_layout("GUI/test/slot", probe_quad({100, 10}));
    auto data = std::make_shared<GuiPlayerNodeData>();
    data->guiNodeRef.set_Path("GUI/test/slot");
    data->spaceWidth = 1000;
    list_node(data, {0, 0});
    update();
    // Two children exist although one is drawn: the second waiting slot is hidden, not left out.
    EXPECT_EQ(component<GuiPlayerNodeInstance>().instanceArray.Length(), 2);
    const auto drawn = frame();
    // gap = (1000 - 400) / 5 = 120: child 0 at 60; child 1's place (280) stays empty.
    ASSERT_EQ(drawn.size(), 1u);
    // Half a gap comes before the first child, 120 / 2 = 60, and the next place is at 60 + 100 +
    // 120 = 280.
    EXPECT_EQ(drawn[0].left, 60);
}

}  // namespace

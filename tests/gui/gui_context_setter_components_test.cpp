// Context setters: the bosses of a double boss bar (and the character put
// back after the children), the last enemy hit, the leaderboard context and
// entries, the controller and the alternative-move sub-menu.
#include "gui_behaviour_fixture.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_context_setter_component_instances.h"
#include "gui/gui_program_links.h"
#include "platform/online/player_slots.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/character_data.h"
#include "schema/player_user_data.h"

#include <gtest/gtest.h>

namespace {

// Records the context's character when its node updates; bound to GuiSetColorData records.
class CharacterProbe final : public GuiComponentInstanceBase<GuiSetColorData> {
public:
    // The vector belongs to the caller and must outlive each update of a tree that holds this
    // probe.
    explicit CharacterProbe(std::vector<Character*>& seen_) : seen(&seen_) {}
    std::vector<Character*>* seen;

protected:
    // The record is ignored; what counts is when the node updates. Entries therefore appear in
    // update order.
    void internal_update(const GuiSetColorData&) override { seen->push_back(gui_context::character); }
};

// The screen link set in the last test reads this on each call, so the test can make the selection
// screen vanish without replacing the link.
GuiScreen* selection = nullptr;

// The fixture sets up a boss-mode game with one level and a hero for player 0. Tests add further
// characters to that level, run a setter component in an update pass and then check what it left
// in gui_context, on its node or, through the probes, for the nodes updated after it.
class GuiContextSetters : public GuiBehaviourFixture {
protected:
    GuiContextSetters()
    {
        game::state = std::make_shared<GameState>();
        game::state->bossMode = true;
        level = std::make_shared<LevelState>();
        // The level has to exist before add_character() is called, which appends to its character
        // list.
        game::state->levelStateList.Add(level);
        hero = add_character(1, "characters/hero", false, false, "");
        // add_character() gives out -1, meaning no player; this makes the hero the one character
        // that belongs to a player.
        hero->playerId = 0;
    }
    // Clears the global pointer that GuiLastHit sets to its own view, so it does not carry over to
    // the next test.
    ~GuiContextSetters() override { com::set_current_view(nullptr); }

    std::shared_ptr<Character> add_character(uint32_t uid, const std::string& path, bool boss, bool left,
                                             const std::string& portrait)
    {
        auto data = std::make_shared<CharacterData>();
        data->isBoss = boss;
        data->doublePortraitLeft = left;
        data->doublePortraitSpriteRef = AssetRef_s<SpriteData>(String(portrait));
        // The character's dataRef below uses the same path, so characters with different data need
        // different paths.
        install(path, data);
        auto character = std::make_shared<Character>();
        character->uid = uid;
        character->playerId = -1;
        character->life = Fix::from_int(10);
        character->dataRef = AssetRef_s<CharacterData>(String(path));
        level->characterList.Add(character);
        return character;
    }

    // A container running `setter` with a probe child, then a probe sibling;
    // on a leaf, the leaf and then the probe sibling.
    std::vector<Character*> characters_seen(const std::shared_ptr<GuiComponentData>& setter, bool onLeaf = false)
    {
        std::vector<Character*> seen;
        auto inner = quad("inner", {0, 0});
        inner->componentArray = {std::make_shared<GuiSetColorData>()};
        auto after = quad("after", {0, 0});
        after->componentArray = {std::make_shared<GuiSetColorData>()};
        std::shared_ptr<GuiNodeData> bar = container("bar", {inner});
        if (onLeaf) bar = quad("bar", {0, 0});
        bar->componentArray = {setter};
        auto layout = container("root", {bar, after});
        // On a leaf the inner probe moves into a box behind the sibling, so the first entry comes
        // from "after" and the second from "inner", the reverse of the container case.
        if (onLeaf) layout = container("root", {bar, after, container("box", {inner})});
        // Forces a new tree. The old one may hold probes that point to the vector of an earlier
        // call.
        tree = nullptr;
        treeData = nullptr;
        update(layout);
        // The probes can only be put in once the first update has built the instances, so that
        // update records nothing and the second yields exactly one entry per probe.
        instance("inner").componentArray[0] = std::make_shared<CharacterProbe>(seen);
        instance("after").componentArray[0] = std::make_shared<CharacterProbe>(seen);
        update(layout);
        return seen;
    }

    std::shared_ptr<LevelState> level;
    std::shared_ptr<Character> hero;
};

TEST_F(GuiContextSetters, EachSideOfADoubleBossBarBindsItsBossForTheChildrenOnly)
{
    // The left flag decides the side: a serves boss id 0 and b boss id 1. Both have a double
    // portrait, without which neither would be bound.
    auto a = add_character(10, "characters/a", true, true, "portraits/double");
    auto b = add_character(11, "characters/b", true, false, "portraits/double");
    auto left = std::make_shared<GuiSetCharacterToBossData>();
    auto right = std::make_shared<GuiSetCharacterToBossData>();
    right->bossId = 1;
    // Starting from null makes the second entry meaningful: the sibling must see the value from
    // before the bar, not the boss.
    gui_context::character = nullptr;
    EXPECT_EQ(characters_seen(left), (std::vector<Character*>{a.get(), nullptr}));
    EXPECT_EQ(characters_seen(right), (std::vector<Character*>{b.get(), nullptr}));
    // On a leaf nothing puts the character back.
    EXPECT_EQ(characters_seen(left, true), (std::vector<Character*>{a.get(), a.get()}));
}

TEST_F(GuiContextSetters, ABossWithoutDoublePortraitLeavesTheChildrenWithoutACharacter)
{
    // A portrait path of blanks counts as no portrait, so neither side binds this character
    // although it is flagged as a boss.
    add_character(10, "characters/a", true, true, "  ");
    for (int32_t bossId : {0, 1}) {
        auto data = std::make_shared<GuiSetCharacterToBossData>();
        data->bossId = bossId;
        EXPECT_EQ(characters_seen(data), (std::vector<Character*>{nullptr, nullptr})) << bossId;
    }
}

// Hits reach the setter as UI events of the view. The enemy and the boss differ in their boss
// flag, and their uids link the events to them.
class GuiLastHit : public GuiContextSetters {
protected:
    GuiLastHit()
    {
        com::set_current_view(&view);
        // One second of HUD time per update, so five seconds are five updates.
        view.hudDt = 1.0f;
        enemy = add_character(20, "characters/enemy", false, false, "");
        boss = add_character(21, "characters/boss", true, false, "");
    }
    void hit(uint32_t target)
    {
        // Replaces earlier events, so an update sees just this hit.
        view._guiEventList.clear();
        view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, target, hero->uid, 5, 0});
    }
    GameDrawer view{false, false, false};
    std::shared_ptr<Character> enemy;
    std::shared_ptr<Character> boss;
};

TEST_F(GuiLastHit, BindsTheLastEnemyHitForFiveSecondsOfHudTime)
{
    auto layout = node("bar", {std::make_shared<GuiSetCharacterToLastHitData>()});
    EXPECT_TRUE(update(layout)._isHidden);
    hit(enemy->uid);
    // The update that receives the hit is the first of the five; the sixth, after the loop, hides
    // the bar.
    for (int second = 0; second < 5; ++second) {
        EXPECT_FALSE(update(layout)._isHidden) << second;
        EXPECT_EQ(gui_context::character, enemy.get());
        // Without this each update would see the same hit again and the time would start over.
        // From here on the bar lives on the remembered hit alone.
        view._guiEventList.clear();
    }
    EXPECT_TRUE(update(layout)._isHidden);
    // A boss counts only in free training.
    hit(boss->uid);
    // The enemy's time had already run out, so a visible bar could only come from the boss.
    EXPECT_TRUE(update(layout)._isHidden);
    // An enemy that is gone ends the display at once.
    hit(enemy->uid);
    update(layout);
    // Only one of the five seconds is used up, so the hiding below comes from the missing
    // character and not from the timer.
    level->characterList.Remove(enemy);
    view._guiEventList.clear();
    EXPECT_TRUE(update(layout)._isHidden);
    // The context must not keep pointing to a character that has left the level.
    EXPECT_EQ(gui_context::character, nullptr);
}

TEST_F(GuiContextSetters, LeaderboardContextOnTheFirstUpdateOnlyAndEntriesPastTheListScoreMinusOne)
{
    auto data = std::make_shared<GuiSetLeaderboardContextData>();
    data->leaderboardList = Array<GuiSetLeaderboardContextData::LeaderboardItem_s>(3);
    data->leaderboardList[0].leaderBoardId = String("weekly");
    data->leaderboardList[2].leaderBoardId = String("story");
    // Matches the third item, so the first update has to find index 2.
    gui_context::leaderboardCtx.currentLeaderboardId = String("story");
    auto layout = node("n", {data});
    update(layout);
    EXPECT_EQ(gui_context::leaderboardCtx.currentLeaderboardIndex, 2);
    EXPECT_EQ(gui_context::leaderboardCtx.leaderboardContextData.get(), data.get());
    // Changed by hand to show that a second update of the same layout does not search again and
    // put 2 back.
    gui_context::leaderboardCtx.currentLeaderboardIndex = 0;
    update(layout);
    EXPECT_EQ(gui_context::leaderboardCtx.currentLeaderboardIndex, 0);

    auto entry = std::make_shared<GuiSetLeaderboardEntryInfoData>();
    entry->rankId = 5;
    // A left-over score, so that -1 proves the entry without a listed rank overwrites it.
    gui_context::leaderboardEntryScore = 77;
    update(node("n", {entry}));
    EXPECT_EQ(gui_context::leaderboardEntryScore, -1);
}

TEST_F(GuiContextSetters, ControllerIdForTheRestOfThePass)
{
    auto data = std::make_shared<GuiSetControllerData>();
    data->controllerId = 3;
    update(node("n", {data}));
    EXPECT_EQ(gui_context::playerId, 3);
}

TEST_F(GuiContextSetters, TheSubMenuSetterHidesOutsideTheAlternativeMovesAndPointsTheMoveList)
{
    guiProgramLinks.characterSelectionScreen = [] { return static_cast<GuiScreen*>(selection); };
    selection = &menu;
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(1);
    // The current player is 1, so the entry override has to come from this player's data and not
    // from player 0's.
    online::get_user_data(1)->moveEntryId = 6;
    gui_context::playerSlotContext.currentPlayerId = 1;
    auto moves = container("MOVE MENU", {});
    moves->componentArray = {std::make_shared<GuiOneChildByMenuEntryData>()};
    auto layout = container("panel", {moves});
    layout->componentArray = {std::make_shared<GuiSetMenuEntryToSubMenuEntryData>()};
    // This first update only has to create the list's instance, which is then given four empty
    // slots before the update that is checked.
    update(layout);
    auto& list = component<GuiOneChildByMenuEntryInstance>("MOVE MENU");
    list.instanceArray = Array<std::shared_ptr<GuiNodeInstance>>(4);
    update(layout);
    EXPECT_TRUE(tree->_isHidden);
    // The overrides are set even though the panel is hidden in the same update.
    EXPECT_EQ(gui_context::selectedMenuEntryIdOverride, 6);
    EXPECT_EQ(list.subMenuOverride, 4);
    EXPECT_EQ(list.gridHeightOverride, 4);
    // The flags are indexed by player; setting the current player's one shows the panel.
    menu.altMoves[1] = true;
    EXPECT_FALSE(update(layout)._isHidden);
    // Without the selection screen the last decision holds.
    selection = nullptr;
    EXPECT_FALSE(update(layout)._isHidden);
}

}  // namespace

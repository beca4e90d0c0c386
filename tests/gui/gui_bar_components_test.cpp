// Bar components: the tweened cursor (eased, linear, drops at once, the wait
// after a hit, the jump to a new character, the pause), the falling chunk of
// banked life, the sprite fill and the node time.
#include "gui_behaviour_fixture.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_bar_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_sprite_instance.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;

class GuiBars : public GuiBehaviourFixture {
protected:
    ~GuiBars() override { com::set_current_view(nullptr); }

    // A tween cursor following the bar amount of the context.
    std::shared_ptr<GuiSetTweenCursorData> tween(float factor)
    {
        auto data = std::make_shared<GuiSetTweenCursorData>();
        data->source = V::subBarAmount;
        data->tweenFactor = factor;
        data->delayOn = GuiSetTweenCursorData::waitEventEnum::none;
        return data;
    }
    float cursor_after_update(const std::shared_ptr<GuiNodeData>& layout)
    {
        update(layout);
        return gui_context::tweenedCursor;
    }
};

TEST_F(GuiBars, EasedAndLinearFollowing)
{
    auto eased = node("n", {tween(0.1f)});
    barAmount = 10;
    EXPECT_FLOAT_EQ(cursor_after_update(eased), 1.0f);
    EXPECT_FLOAT_EQ(cursor_after_update(eased), 1.9f);

    auto linear = tween(0.3f);
    linear->linear = true;
    auto steady = node("n", {linear});
    barAmount = 1;
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.1f);
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.2f);
    barAmount = 0.25f;
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.25f);
    barAmount = -1;
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.15f);
}

TEST_F(GuiBars, NoDownTweenShowsDropsAtOnce)
{
    auto data = tween(0.5f);
    data->noDownTween = true;
    auto layout = node("n", {data});
    barAmount = 1;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f);
    barAmount = 0.2f;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.2f);
    barAmount = 0.6f;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.4f);
}

TEST_F(GuiBars, ANewCharacterJumpsAndThePauseFreezes)
{
    auto layout = node("n", {tween(0.1f)});
    barAmount = 0.8f;
    cursor_after_update(layout);
    Character other;
    character = &other;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.8f);
    barAmount = 0.0f;
    guiProgramLinks.paused = [] { return true; };
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.8f);
    guiProgramLinks.paused = [] { return false; };
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.72f);
}

TEST_F(GuiBars, APlayerHitHoldsTheCursorForTheDelay)
{
    GameDrawer view(false, false, false);
    com::set_current_view(&view);
    game::state = std::make_shared<GameState>();
    auto level = std::make_shared<LevelState>();
    game::state->levelStateList.Add(level);
    auto hero = std::make_shared<Character>();
    hero->uid = 3;
    hero->playerId = 0;
    level->characterList.Add(hero);

    auto data = tween(0.5f);
    data->delayOn = GuiSetTweenCursorData::waitEventEnum::playerHit;
    data->preTweenDelay = 30;
    auto layout = node("n", {data});
    barAmount = 1;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f);
    view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, hero->uid, 9, 10, 0});
    barAmount = 0;
    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f) << i;
        view._guiEventList.clear();
    }
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.25f);
    // Another character's hit does not hold it.
    view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, 9, 3, 10, 0});
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.125f);
}

TEST_F(GuiBars, BankedLifeLostFallsAsAChunk)
{
    auto fall = std::make_shared<GuiSetBlockFallData>();
    fall->bankedLife = V::subBarAmount;
    fall->life = V::subBarMax;
    fall->fallTime = 10;
    fall->offset = Vec2(1, 20);
    fall->acceleration = 1;
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("s");
    give(sprite, {fall});
    barAmount = 0.6f;
    barMax = 0.3f;
    EXPECT_TRUE(update(sprite)._isHidden);
    EXPECT_TRUE(update(sprite)._isHidden);
    barAmount = 0.4f;
    auto& chunk = static_cast<GuiSpriteInstance&>(update(sprite));
    EXPECT_FALSE(chunk._isHidden);
    EXPECT_FLOAT_EQ(chunk._fillXmin, 0.4f);
    EXPECT_FLOAT_EQ(chunk._fillXmax, 0.6f);
    EXPECT_FLOAT_EQ(chunk._offset.y, 2.0f);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(update(sprite)._isHidden) << i;
    EXPECT_FLOAT_EQ(chunk._offset.y, 20.0f);
    EXPECT_TRUE(update(sprite)._isHidden);
    // Banked life no longer above life: a drop shows nothing.
    barMax = 0.5f;
    update(sprite);
    barAmount = 0.2f;
    EXPECT_TRUE(update(sprite)._isHidden);
}

TEST_F(GuiBars, FillAndTimeFromValues)
{
    auto fill = std::make_shared<GuiSetSpriteFillData>();
    fill->valueMin = V::subBarMax;
    fill->valueMax = V::subBarAmount;
    auto timer = std::make_shared<GuiSetTimerData>();
    timer->value = V::subBarAmount;
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("s");
    give(sprite, {fill, timer});
    barAmount = 0.75f;
    barMax = 0.25f;
    auto& node = static_cast<GuiSpriteInstance&>(update(sprite));
    EXPECT_FLOAT_EQ(node._fillXmin, 0.25f);
    EXPECT_FLOAT_EQ(node._fillXmax, 0.75f);
    EXPECT_FLOAT_EQ(node._time, 0.75f);
}

}  // namespace

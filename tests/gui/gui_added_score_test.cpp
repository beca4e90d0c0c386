// Score pop-ups: the pickup's intro and fade, the combo's flight and hold in
// its tier colour, queued messages cutting the current one short, the new
// star text, the pause and the bounded text caches.
#include "gui_behaviour_fixture.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_added_score_instance.h"
#include "gui/gui_text_instance.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An exact binary fraction, so the times add up exactly.
constexpr float dt = 0.0625f;

// Sets up a game with one level and one player character, and a text node whose single component
// shows the score messages. A test queues messages with event() and moves time on with step(),
// each step lasting dt, so four steps make 0.25 s and eight make 0.5 s.
class GuiAddedScore : public GuiBehaviourFixture {
protected:
    GuiAddedScore()
    {
        com::set_current_view(&view);
        view.hudDt = dt;
        game::state = std::make_shared<GameState>();
        auto level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        hero = std::make_shared<Character>();
        hero->uid = 3;
        hero->playerId = 0;
        level->characterList.Add(hero);
        root->add_texts("en", {{"NEW_STAR", "Star!"}, {"NEW_STAR_IN", "Star in {0}"}});
        auto text = std::make_shared<GuiTextData>();
        text->name = String("score");
        text->color = Color_s(10, 20, 30, 255);
        // `data` has its default initialiser, so it already exists when the constructor body runs,
        // and tests can read the settings the component uses.
        text->componentArray = {data};
        layout = text;
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while `view` still exists.
    ~GuiAddedScore() override { com::set_current_view(nullptr); }

    // As the tests use it, continueIndic of -1 adds no second message, 0 adds the new star text,
    // and a positive number adds the points still missing.
    void event(UiEventTypeEnum type, int32_t amount, int32_t continueIndic)
    {
        view._guiEventList.add(GameDrawer::UiEvent_s{type, hero->uid, 0, amount, continueIndic});
    }
    GuiTextInstance& step()
    {
        update(layout);
        // Events are cleared after the update, so each one is seen by a single update. The tests
        // keep the returned reference over later steps, which relies on the same layout keeping
        // its tree.
        view._guiEventList.clear();
        return static_cast<GuiTextInstance&>(*tree);
    }
    GuiAddedScoreInstance& popups() { return component<GuiAddedScoreInstance>("score"); }

    GameDrawer view{false, false, false};
    std::shared_ptr<Character> hero;
    std::shared_ptr<GuiAddedScoreData> data = std::make_shared<GuiAddedScoreData>();
    std::shared_ptr<GuiNodeData> layout;
};

TEST_F(GuiAddedScore, APickupShowsForHalfASecondWithIntroAndFade)
{
    EXPECT_TRUE(step()._isHidden);
    event(UiEventTypeEnum::pickupScore, 100, -1);
    GuiTextInstance& text = step();
    EXPECT_FALSE(text._isHidden);
    EXPECT_EQ(text._text, String("+100"));
    // A quarter of the intro done: 1 + 0.75^4 x 0.125.
    EXPECT_FLOAT_EQ(text._scale.x, 1.0f + std::pow(0.75f, 4.0f) * 0.125f);
    EXPECT_EQ(text._color, Color_s(10, 20, 30, 255));
    // With the first step these make four, or 4 x 0.0625 = 0.25 s.
    for (int i = 0; i < 3; ++i) step();
    // The intro is over at 0.25 s (its last update left the scale nearly 1); no hold.
    EXPECT_NEAR(text._scale.x, 1.0f, 1e-3f);
    EXPECT_EQ(text._posOffset, Vec2());
    step();
    EXPECT_FLOAT_EQ(text._posOffset.y, 0.25f);  // a quarter of the fade
    // These steps take the fade to its end at 0.5 s. On the eighth the text is fully transparent
    // but not yet hidden; the ninth hides it.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(step()._isHidden);
    EXPECT_FLOAT_EQ(text._posOffset.y, 1.0f);
    EXPECT_EQ(text._color.a, 0);
    EXPECT_TRUE(step()._isHidden);
}

TEST_F(GuiAddedScore, AComboFliesInAndHoldsInItsTierColour)
{
    root->gameplay->comboBonusArray = Array<ComboBonus_s>(2);
    root->gameplay->comboBonusArray[1].damages = 100;
    root->gameplay->comboBonusArray[1].color = Color_s(0, 200, 0, 255);
    // 150 is above the 100 of entry 1, so that entry's green is the colour expected during the
    // hold.
    view.lastComboTotalDamages = 150;
    event(UiEventTypeEnum::comboScore, 500, -1);
    GuiTextInstance& text = step();
    // One step is a quarter of the flight, leaving about 166 of the 700 across and 158 of the 500
    // in height; the higher power closes x faster.
    EXPECT_FLOAT_EQ(text._posOffset.x, std::pow(0.75f, 5.0f) * 700.0f);
    EXPECT_FLOAT_EQ(text._posOffset.y, std::pow(0.75f, 4.0f) * 500.0f);
    int32_t shown = 1;
    // The count starts at 1 for the step above and leaves out the step that hides the text. The
    // limit of 100 ends the loop if the text never hides.
    while (!step()._isHidden && shown < 100) {
        ++shown;
        if (shown == 10) { EXPECT_EQ(text._color, Color_s(0, 200, 0, 255)); }  // held
    }
    EXPECT_EQ(shown, 28);  // 1.75 s
}

TEST_F(GuiAddedScore, AWaitingMessageCutsTheCurrentOneShort)
{
    event(UiEventTypeEnum::pickupScore, 100, 0);  // points, then a new star
    GuiTextInstance& text = step();
    EXPECT_EQ(text._text, String("+100"));
    for (int i = 0; i < 3; ++i) step();
    // 0.5 - 4 x 0.0625 leaves 0.25 s, the point at which one waiting message takes over on the
    // next step.
    EXPECT_FLOAT_EQ(popups().displayTime, 0.25f);
    step();
    EXPECT_EQ(text._text, String("Star!"));
    EXPECT_EQ(text._color, data->newStarColor);
}

TEST_F(GuiAddedScore, ThreeQueuedMessagesCutEarlierTheLongerTheQueue)
{
    event(UiEventTypeEnum::pickupScore, 100, -1);
    event(UiEventTypeEnum::pickupScore, 200, -1);
    event(UiEventTypeEnum::pickupScore, 300, -1);
    GuiTextInstance& text = step();
    EXPECT_EQ(text._text, String("+100"));
    // Two steps leave 0.5 - 2 x 0.0625 = 0.375 s. "+200" then lasts four steps, down to 0.25 s,
    // because only one message waits behind it.
    step();
    EXPECT_FLOAT_EQ(popups().displayTime, 0.375f);
    EXPECT_EQ(step()._text, String("+200"));  // two were waiting: cut at 0.375 s left
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step()._text, String("+200"));
    EXPECT_EQ(step()._text, String("+300"));  // one waiting: cut at 0.25 s left
}

TEST_F(GuiAddedScore, PointsMissingForTheNextStar)
{
    event(UiEventTypeEnum::pickupScore, 100, 40);
    EXPECT_EQ(step()._text, String("+100"));
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(step()._text, String("Star in 40"));
}

TEST_F(GuiAddedScore, MessagesStandStillWhilePaused)
{
    event(UiEventTypeEnum::pickupScore, 100, -1);
    step();
    view.hudDt = 0;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(step()._isHidden);
    // Only the step before the pause took time off, so 0.4375 s remain after 50 updates.
    EXPECT_FLOAT_EQ(popups().displayTime, 0.5f - dt);
}

TEST_F(GuiAddedScore, TheTextCachesStayBounded)
{
    // A step longer than a whole message lets three steps get through both messages of an event,
    // so each amount reaches both caches.
    view.hudDt = 1.0f;
    for (int32_t amount = 1; amount <= 600; ++amount) {
        event(UiEventTypeEnum::pickupScore, amount, amount);
        step();
        step();
        step();
    }
    EXPECT_LE(popups().plusByAmount.Count(), GuiAddedScoreInstance::maxCachedTexts);
    EXPECT_LE(popups().newLifeInByAmount.Count(), GuiAddedScoreInstance::maxCachedTexts);
    // An amount not used before must still get its right text once the caches have been through
    // 600 others.
    event(UiEventTypeEnum::pickupScore, 12345, -1);
    EXPECT_EQ(step()._text, String("+12345"));
}

}  // namespace

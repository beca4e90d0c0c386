// The frame step of the game state: the session's branches, the level
// stack's push and pop, the bonus entry, gravity easing, the police attack
// and the start checks of the meta-game's players.
#include "core/exceptions.h"
#include "gameplay/level_links.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "support/running_level.h"
#include "support/thrown_message.h"

#include <functional>

using test_support::message_of;

namespace {

// Called from inside a step through the scripting link, so a test can act in the middle of a
// frame. It stays empty unless a test sets it. The tests' lambdas capture the fixture, so it must
// not outlive the test that set it.
std::function<void(LevelState&)> scripting;

class GameStateStep : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        LevelLinks links;
        // Looks the hook up at the moment of the call, so a test can set, replace or empty it
        // between steps without installing the links again.
        links.update_level_scripting = [](LevelState& level) {
            if (scripting) scripting(level);
        };
        level_links::install(links);
        GameState::setup_quiet_mode(true);
    }
    void TearDown() override
    {
        // The stored lambda holds a pointer to this fixture. Left in place, it would be called
        // with a dangling pointer by the next test's first step.
        scripting = nullptr;
        level_links::install(LevelLinks{});
        GameState::setup_quiet_mode(false);
        RunningLevel::TearDown();
    }

    void step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) state->update();
    }
};

TEST_F(GameStateStep, AnEndedSessionOnlyCountsFrames)
{
    // With the end already set, three steps raise framesElapsed to 3 while displayGoTimer keeps
    // its 5, so the timers no longer run.
    state->endSession = com_to_meta_game::EndSessionEnum::success;
    state->displayGoTimer = 5;
    step(3);
    EXPECT_EQ(state->framesElapsed, 3);
    EXPECT_EQ(state->displayGoTimer, 5);
}

TEST_F(GameStateStep, TheLevelExitEndsTheSessionWhenTheTimerStepsFromTwoToOne)
{
    // The end hangs on the step from 2 to 1, not on a timer that is merely low. The second session
    // starts at 1, never makes that step, and is still running after five updates.
    state->nextLevelTimer = 2;
    step();
    EXPECT_EQ(state->endSession, com_to_meta_game::EndSessionEnum::success);

    auto other = std::make_shared<GameState>();
    other->levelStateList.Add(std::make_shared<LevelState>());
    other->nextLevelTimer = 1;
    game::state = other;
    for (int32_t i = 0; i < 5; ++i) other->update();
    EXPECT_EQ(other->endSession, com_to_meta_game::EndSessionEnum::none);
}

TEST_F(GameStateStep, GameOverEndsWhenTheDecreasedTimerIsNoLongerPositive)
{
    struct Case {
        int32_t timer, framesToEnd;
    };
    // The timer is lowered before it is tested. From 3 it goes 2, 1, 0 and ends on the third
    // update, while 0 and 1 both end on the first.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        auto session = std::make_shared<GameState>();
        session->levelStateList.Add(std::make_shared<LevelState>());
        session->isGameOver = true;
        session->currentCutsceneTimer = c.timer;
        game::state = session;
        // Runs one update fewer than the case needs, so the checks below pin the exact frame of
        // the end and not just that it comes.
        for (int32_t i = 1; i < c.framesToEnd; ++i) session->update();
        EXPECT_EQ(session->endSession, com_to_meta_game::EndSessionEnum::none) << c.timer;
        session->update();
        EXPECT_EQ(session->endSession, com_to_meta_game::EndSessionEnum::gameOver) << c.timer;
    }
}

TEST_F(GameStateStep, ABonusEntryOutsideGameplayIsCancelledAfterTheNextNormalFrame)
{
    state->gotoBonusTimer = 160;  // both phases: 40 + 120
    state->gotoBonusLevel.set_Path("levels/bonus");
    state->gotoBonusReturnSpawnGridId = 2;
    state->onlyCharacterToUpdateUid = 7;
    step();
    EXPECT_EQ(state->gotoBonusTimer, 160);  // frozen: the first phase does not count
    state->onlyCharacterToUpdateUid = 0;
    step();
    EXPECT_EQ(state->gotoBonusTimer, 159);
    // Leaving gameplay with 159 frames still to go drops the request as a whole: the timer, the
    // level path and the return spawn id are reset together.
    state->mode = GameSessionModeEnum::cinematic;
    step();
    EXPECT_EQ(state->gotoBonusTimer, 0);
    EXPECT_TRUE(String::IsNullOrEmpty(state->gotoBonusLevel.Path()));
    EXPECT_EQ(state->gotoBonusReturnSpawnGridId, 0);
}

TEST_F(GameStateStep, APushAndAPopAskedInOneFramePushOnlyAndARunningComboGetsExtraTime)
{
    state->comboHitCount = 3;
    put("levels/pushed", std::make_shared<LevelData>());
    // Both requests are made within one frame. Emptying the hook keeps the next step from asking
    // again, and it has to come last because it destroys the lambda that is running.
    scripting = [this](LevelState&) {
        state->_levelToSpawn.set_Path("levels/pushed");
        state->_shouldPopLevel = true;
        scripting = nullptr;
    };
    step();
    EXPECT_EQ(state->levelStateList.Count(), 2);
    EXPECT_EQ(state->get_ActiveLevelState()->levelDataRef.Path(), String("levels/pushed"));
    EXPECT_EQ(state->comboTimer, 10);
    // The pop lost to the push and is forgotten, not kept for the next frame; otherwise the pushed
    // level would vanish at once.
    EXPECT_FALSE(state->_shouldPopLevel);

    // Zeroed so that the 10 read after the second step can come only from the pop and not be left
    // over from the push.
    state->comboTimer = 0;
    scripting = [this](LevelState&) {
        state->_shouldPopLevel = true;
        scripting = nullptr;
    };
    step();
    EXPECT_EQ(state->levelStateList.Count(), 1);
    EXPECT_EQ(state->comboTimer, 10);
}

TEST_F(GameStateStep, APopWithOneLevelChangesNothing)
{
    // This hook does not empty itself, so the pop is still asked for whenever a step runs. The
    // last level has to stay, or there would be no active level.
    scripting = [this](LevelState&) { state->_shouldPopLevel = true; };
    step();
    EXPECT_EQ(state->levelStateList.Count(), 1);
    EXPECT_EQ(state->get_ActiveLevelState(), level);
}

TEST_F(GameStateStep, GravityEasesBackOnlyInNormalFrames)
{
    // 0x18000 is 1.5 in 16.16 fixed point. Two cutscene frames leave it alone; after four normal
    // frames it is still off 1, and the fifth lands on exactly 1.
    state->gravityMultiplier = Fix(0x18000);
    state->currentCutsceneDataRef.set_Path("cutscenes/one");
    state->currentCutsceneTimer = 10;
    step(2);
    EXPECT_EQ(state->gravityMultiplier, Fix(0x18000));
    state->currentCutsceneDataRef = AssetRef_s<GuiNodeData>();
    step(4);
    EXPECT_NE(state->gravityMultiplier, Fix::from_int(1));
    step();
    EXPECT_EQ(state->gravityMultiplier, Fix::from_int(1));
}

TEST_F(GameStateStep, APoliceAttackAimsTheCamerasAlongTheLevelsDirection)
{
    auto camera = std::make_shared<Camera>();
    // The camera starts at x 30 and is sent to x 20, ten units back, with its height of 2 kept.
    // The level data is a default one, so this is the default direction.
    camera->position = FixVec3(Fix::from_int(30), Fix::from_int(2), Fix());
    level->cameraList.Add(camera);
    put("levels/police", std::make_shared<LevelData>());
    level->levelDataRef.set_Path("levels/police");
    state->launch_police_attack(true);
    EXPECT_EQ(state->mode, GameSessionModeEnum::policeAttack);
    EXPECT_EQ(state->policeAttackTimer, 30);
    ASSERT_NE(camera->gotoTarget, nullptr);
    EXPECT_EQ(camera->gotoTarget->position, FixVec2(Fix::from_int(20), Fix::from_int(2)));
}

TEST_F(GameStateStep, TheStartRefusesPlayersThatDoNotFollowEachOther)
{
    // One playable character exists, so index 1 is the one valid choice: slots count from 1, and
    // both 0 and -1 mean that nobody plays there.
    root->metaGameConfig->playableCharacterArray =
        Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{std::make_shared<MetaGameConfigData::PlayableCharacter>()};
    struct Case {
        std::vector<int32_t> slots;
        std::string message;
    };
    for (const Case& c : {Case{{-1, 1, 0, 0}, "startState.playerArray[0] is not playing"},
                          Case{{0, 0, 0, 0}, "startState.playerArray[0] is not playing"},
                          Case{{1, 0, 1, 0}, "There is a hole in startState.playerArray"},
                          Case{{1, 2, 0, 0}, "startState.playerArray[1] names no playable character"}}) {
        for (int32_t i = 0; i < 4; ++i) global->playerArray[i].innerPlayableIndex = c.slots[i];
        // A new session for each case, since a refused start may leave the session half set up.
        auto fresh = std::make_shared<GameState>();
        EXPECT_EQ(message_of<Exception>([&] { fresh->initialize(true); }), c.message);
    }
}

TEST_F(GameStateStep, APeersUnknownPaletteAndWeaponsAreDropped)
{
    auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    root->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{playable};
    put("pickups/bat", std::make_shared<PickupData>());
    PlayerState_s& first = global->playerArray[0];
    first.innerPlayableIndex = 1;
    first.playablePalette = 3;  // the character has no skins
    first.weaponInHandRef.set_Path("pickups/missing");
    first.allyWeaponInHandRef.set_Path("pickups/bat");
    auto survival = std::make_shared<SurvivalConfigData>();
    // Two bonuses make 0 and 1 the valid ids. Of 1, 2, -1, 0 the start keeps 1 and 0 in their
    // order and drops 2 and -1 as out of range.
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>(2);
    put("SurvivalConfig", survival);
    first.bonusIdArray = Array<int32_t>{1, 2, -1, 0};
    auto fresh = std::make_shared<GameState>();
    fresh->initialize(true);
    ASSERT_EQ(fresh->playerStateArray.Length(), 1);
    EXPECT_EQ(fresh->playerStateArray[0].playablePalette, 0);
    EXPECT_TRUE(String::IsNullOrEmpty(fresh->playerStateArray[0].weaponInHandRef.Path()));
    EXPECT_EQ(fresh->playerStateArray[0].allyWeaponInHandRef.Path(), String("pickups/bat"));
    const Array<int32_t>& bonuses = fresh->playerStateArray[0].bonusIdArray;
    ASSERT_EQ(bonuses.Length(), 2);
    EXPECT_EQ(bonuses[0], 1);
    EXPECT_EQ(bonuses[1], 0);
    EXPECT_EQ(fresh->levelStateList.Count(), 1);
}

}  // namespace

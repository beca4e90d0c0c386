// The mode rules of the level: players coming back, the game over, the
// bonus-level exit, versus, training, the challenge timer, the police
// attack, bosses, clearing enemies and the bonus a player stands on.
#include "gameplay/characters/character.h"
#include "gameplay/level_step_trace.h"
#include "gameplay/objects/activable_instance.h"
#include "schema/configuration.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/level_data.h"
#include "support/log_capture.h"
#include "support/running_level.h"
#include "support/stand_in_game_mode.h"

#include <string>
#include <vector>

namespace {

// Training with its comforts switched on.
class ComfortableTraining final : public GameMode {
public:
    // The level asks for the kind of mode, so this counts as training although it is a class of
    // its own.
    GameModeEnum Kind() const override { return GameModeEnum::Training; }
    void on_start() override {}
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return nullptr; }
    bool get_InfiniteSpecial() const override { return true; }
    bool get_InfiniteStars() const override { return true; }

protected:
    // The mode holds no settings, so two of them have nothing to differ in.
    bool internal_equal_to(const GameMode&) const override { return true; }
};

// Two players without characters and one playable hero. Each test adds the characters it wants
// alive, then calls a single rule or a whole update.
class ModeRules : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        GameState::setup_quiet_mode(true);
        // The players' full life. The bonus-level test expects this value back.
        definition->maxLife = Fix::from_int(80);
        put("characters/hero", definition);
        auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
        playable->characterRef.set_Path("characters/hero");
        root->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{playable};
        players(2);
    }
    void TearDown() override
    {
        GameState::setup_quiet_mode(false);
        RunningLevel::TearDown();
    }
    // Replaces both arrays, so continues, timers and saved positions start from their defaults.
    // The two must have the same length, as playerId indexes both.
    void players(int32_t count)
    {
        state->playerStateArray = Array<PlayerState_s>(count);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(count);
        // 1 stands for the hero, the single entry of the playable array, so this index is not a
        // zero-based offset.
        for (PlayerState_s& player : state->playerStateArray) player.innerPlayableIndex = 1;
    }
    // The character is alive with 10 life and on team 0 unless told otherwise. Tests that need
    // another life set it afterwards.
    std::shared_ptr<Character> player_character(int32_t id, int32_t team = 0)
    {
        auto character = add_object<Character>();
        character->playerId = id;
        character->teamId = team;
        character->life = Fix::from_int(10);
        return character;
    }
    void use_level_data(const std::shared_ptr<LevelData>& data)
    {
        put("levels/rules", data);
        level->levelDataRef.set_Path("levels/rules");
    }
    // The game-over layout with its first cut-scene `frames` long, deep in the tree.
    void game_over_layout(int32_t frames)
    {
        auto cutscene = std::make_shared<GuiCutsceneData>();
        cutscene->cutsceneGlobalDuration = frames;
        auto inner = std::make_shared<GuiContainerData>();
        inner->childArray = Array<std::shared_ptr<GuiNodeData>>{cutscene};
        auto layout = std::make_shared<GuiContainerData>();
        // An empty container comes first and the cut-scene is one level further down in the
        // second, so the search has to pass a dead end and then descend.
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>{std::make_shared<GuiContainerData>(), inner};
        // Stored as the base node type, as the layout reference may name any kind of node.
        put<GuiNodeData>("gui/game_over", layout);
        root->globals->gameOverInGameGui.set_Path("gui/game_over");
    }

    // Made with the fixture, before SetUp fills it in and registers it as the hero's data.
    std::shared_ptr<CharacterData> definition = std::make_shared<CharacterData>();
};

TEST_F(ModeRules, APlayerWithAContinueComesBackSixtyFramesLaterAtItsLastSafePosition)
{
    state->playerStateArray[0].continues = 1;
    state->internalPlayerStateArray[0].lastPosition = FixVec2(Fix::from_int(5), Fix::from_int(2));
    // Player 1 is alive, so the missing player 0 does not end the game.
    player_character(1);
    // The continue is spent at once, in the call that notices the player is missing, and the wait
    // begins.
    level->respawn_player_characters_and_game_over();
    EXPECT_EQ(state->playerStateArray[0].continues, 0);
    // These 59 calls follow the first one. The next call is the 60th after the continue was spent,
    // and it brings the player back.
    for (int32_t frame = 1; frame < 60; ++frame) level->respawn_player_characters_and_game_over();
    EXPECT_EQ(game::get_character_by_player_id(0), nullptr) << "not before the 60th frame";
    level->respawn_player_characters_and_game_over();
    const std::shared_ptr<Character> back = game::get_character_by_player_id(0);
    ASSERT_NE(back, nullptr);
    // The saved depth 2 becomes z -2, and the player comes back 4 units above the floor, so it
    // drops in.
    EXPECT_EQ(back->Position(), FixVec3(Fix::from_int(5), Fix::from_int(4), Fix::from_int(-2)));
    EXPECT_FALSE(state->isGameOver);
}

TEST_F(ModeRules, WithoutContinuesAPlayerIsOutAndWhenAllAreTheGameIsOver)
{
    game_over_layout(90);
    auto survivor = player_character(0);
    // Player 1 has neither a character nor a continue. It stays out, and the survivor keeps the
    // game going.
    level->respawn_player_characters_and_game_over();
    EXPECT_FALSE(state->isGameOver);
    EXPECT_EQ(game::get_character_by_player_id(1), nullptr);

    level->characterList.Remove(survivor);
    using Step = level_step_trace::StepEnum;
    std::vector<Step> steps;
    // Points at a local vector, so it is cleared again right after the one update.
    level_step_trace::listener = &steps;
    level->update();
    level_step_trace::listener = nullptr;
    EXPECT_TRUE(state->isGameOver);
    // The timer is the length of the cut-scene found in the layout, so the game over lasts as long
    // as its picture does.
    EXPECT_EQ(state->currentCutsceneTimer, 90);
    EXPECT_EQ(steps, (std::vector<Step>{Step::resetCharacters, Step::timePlayed, Step::modeRules, Step::lastPositions}))
        << "nothing runs after the rules in the frame of the game over";
}

TEST_F(ModeRules, InTheDemoATeammateLendsAContinueAndThePlayerReturnsAtOnce)
{
    root->metaGameConfig->demoMode = true;
    player_character(0);
    // Player 1 has no continue of its own. The lender goes from 2 to 1, and the return takes place
    // in the same call, without the 60 frames of waiting.
    state->playerStateArray[0].continues = 2;
    level->respawn_player_characters_and_game_over();
    EXPECT_NE(game::get_character_by_player_id(1), nullptr);
    EXPECT_EQ(state->playerStateArray[0].continues, 1);
}

TEST_F(ModeRules, ThePlayersWeaponFollowsItsCharacter)
{
    auto hero = player_character(0);
    hero->heldPickup = std::make_shared<PickupInstance>();
    hero->heldPickup->pickupDataRef.set_Path("pickups/bat");
    hero->heldPickup->life = Fix::from_int(3);
    // The same call that looks after missing players copies the weapon of a living one into its
    // player state: both the path and the life that is left.
    level->respawn_player_characters_and_game_over();
    EXPECT_EQ(state->playerStateArray[0].weaponInHandRef.Path().str(), "pickups/bat");
    EXPECT_EQ(state->playerStateArray[0].weaponInHandLife, Fix::from_int(3));
    hero->heldPickup = nullptr;
    // With empty hands the saved path is cleared, so a returning player is not handed a weapon it
    // no longer has.
    level->respawn_player_characters_and_game_over();
    EXPECT_TRUE(String::IsNullOrEmpty(state->playerStateArray[0].weaponInHandRef.Path()));
}

TEST_F(ModeRules, EveryoneDownInABonusLevelLeavesItWithFullLife)
{
    auto data = std::make_shared<LevelData>();
    data->isBonus = true;
    use_level_data(data);
    root->graphics->nextLevelTransitionDuration = 40;
    state->playerStateArray[0].continues = 3;  // a continue counts for nothing here
    // Neither player has a character. In a bonus level this starts the exit to the next level
    // instead of the game over, and no continue is spent.
    level->respawn_player_characters_and_game_over();
    EXPECT_FALSE(state->isGameOver);
    EXPECT_EQ(state->nextLevelTimer, 40);
    // The saved life is filled up to the hero's maximum of 80, so nobody enters the next level
    // with nothing.
    EXPECT_EQ(state->playerStateArray[0].life, Fix::from_int(80));
    EXPECT_EQ(state->playerStateArray[1].life, Fix::from_int(80));
    EXPECT_EQ(state->playerStateArray[0].continues, 3);
}

TEST_F(ModeRules, VersusEndsWhenOneTeamIsLeft)
{
    global->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Versus);
    struct Case {
        const char* what;
        std::vector<int32_t> teams;
        std::vector<bool> alive;
        int32_t result;
    };
    // The result is -1 while undecided, -2 for a draw and otherwise the id of the winning team.
    // Team 7 cannot be represented, so it is logged and left out, and team 2 wins although both
    // characters live.
    for (const Case& c : {Case{"two teams alive", {0, 1}, {true, true}, -1},
                          Case{"one team left", {0, 1}, {false, true}, 1},
                          Case{"both down at once", {0, 1}, {false, false}, -2},
                          Case{"a team outside the flags counts nowhere", {2, 7}, {true, true}, 2}}) {
        level->characterList.Clear();
        // Back to undecided. Otherwise the result of the case before would still stand.
        state->versusResult = -1;
        for (size_t i = 0; i < c.teams.size(); ++i)
            player_character(static_cast<int32_t>(i), c.teams[i])->life = c.alive[i] ? Fix::from_int(5) : Fix();
        const LogLinesSince log;
        level->update_versus();
        EXPECT_EQ(state->versusResult, c.result) << c.what;
        if (c.teams[1] == 7) { EXPECT_EQ(log.lines().size(), 1u) << c.what; }
    }
    EXPECT_EQ(state->versusEndTimer, 240);
    // The decision above set the timer to 240. These 239 calls run it down without ending the
    // session, and the next one ends it.
    for (int32_t frame = 1; frame < 240; ++frame) level->update_versus();
    EXPECT_EQ(state->endSession, com_to_meta_game::EndSessionEnum::none);
    level->update_versus();
    EXPECT_EQ(state->endSession, com_to_meta_game::EndSessionEnum::success);
}

TEST_F(ModeRules, TrainingBringsPlayersBackAndKeepsItsComforts)
{
    global->gameMode = std::make_shared<ComfortableTraining>();
    global->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    // The multiplier is a percentage: 50 gives 0x8000, which is 0.5. A multiplier of 0 would stop
    // the game, so it counts as normal speed.
    for (const auto& [multiplier, speed] : {std::pair{50, Fix(0x8000)}, std::pair{0, Fix::from_int(1)}}) {
        global->trainingConfig->timeMultiplier = multiplier;
        // A value neither case expects, so leaving the speed untouched would fail.
        state->speedFactor = Fix::from_int(7);
        level->update_training();
        EXPECT_EQ(state->speedFactor, speed) << multiplier;
    }
    // Frame 2 is past the start, so the 300 is ignored and the speed of 1 from the last case
    // stays.
    state->framesElapsed = 2;
    global->trainingConfig->timeMultiplier = 300;
    level->update_training();
    EXPECT_EQ(state->speedFactor, Fix::from_int(1)) << "only in the first two frames";

    // Neither player had a character or a continue. In training the update brings them back
    // without either being needed.
    const std::shared_ptr<Character> hero = game::get_character_by_player_id(0);
    ASSERT_NE(hero, nullptr) << "a dead player returns at once";
    hero->life = Fix::from_int(20);
    state->playerStateArray[0].bankedLife = Fix::from_int(15);
    state->playerStateArray[0].starCount = 0;
    // The banked life is paid back in full, 20 + 15 = 35, which empties the bank, and the missing
    // star is given back.
    level->update_training();
    EXPECT_EQ(hero->life, Fix::from_int(35));
    EXPECT_EQ(state->playerStateArray[0].bankedLife, Fix());
    EXPECT_EQ(state->playerStateArray[0].starCount, 1);
}

TEST_F(ModeRules, TheChallengeTimerRunsOnlyWithItsRule)
{
    auto director = std::make_shared<LevelObject::ChallengeDirector>();
    auto data = std::make_shared<LevelData>();
    data->_challengeDirector = director;
    use_level_data(data);
    root->globals->challengeFailedPoliceAttackTimeline.set_Path("timelines/police");
    // In a timed challenge the score is the time left, counted down by one in each update.
    state->challengeScore = 2;
    level->update_challenge_mode();
    EXPECT_EQ(state->challengeScore, 2) << "no timer rule";

    // The timer stands second, so the rule has to be looked for in the whole array and not just at
    // its start.
    director->challengeRuleArray = Array<LevelObject::ChallengeRuleEnum>{LevelObject::ChallengeRuleEnum::noJump,
                                                                          LevelObject::ChallengeRuleEnum::timer};
    level->update_challenge_mode();
    EXPECT_EQ(state->challengeScore, 1);
    EXPECT_TRUE(String::IsNullOrEmpty(state->spawnedTimelineRef.Path()));
    // The score goes from 1 to 0 here, and reaching zero is what starts the police timeline.
    level->update_challenge_mode();
    EXPECT_EQ(state->challengeScore, 0);
    EXPECT_EQ(state->spawnedTimelineRef.Path().str(), "timelines/police");
    // Emptied by hand, so a second start while the score is already zero would be seen.
    state->spawnedTimelineRef = AssetRef_s<LevelObject>();
    level->update_challenge_mode();
    EXPECT_TRUE(String::IsNullOrEmpty(state->spawnedTimelineRef.Path())) << "started once";
}

TEST_F(ModeRules, ThePoliceLevelIsPushedAfterThirtyFramesOfCameraTravel)
{
    auto data = std::make_shared<LevelData>();
    data->policeAttackDirection = FixVec2(Fix::from_int(1), Fix());  // travels 10.0 along x
    use_level_data(data);
    root->globals->policeAttackKex1.set_Path("sprites/police");
    level->cameraList.Add(std::make_shared<Camera>());
    // Starts the camera travel. The police level itself is pushed later, from within the level
    // updates.
    state->launch_police_attack(false);
    // After 29 updates the travel is not over and the old level is still the only one. The 30th
    // pushes the police level on top of it.
    for (int32_t frame = 1; frame < 30; ++frame) level->update();
    EXPECT_EQ(state->levelStateList.Count(), 1);
    level->update();
    ASSERT_EQ(state->levelStateList.Count(), 2);
    const std::shared_ptr<LevelState> police = state->get_ActiveLevelState();
    EXPECT_TRUE(police->isPoliceAttack);
    // The police level is played on the data of the level it interrupts, so it finds the same
    // attack direction.
    EXPECT_EQ(police->levelDataRef.Path().str(), "levels/rules");
    ASSERT_EQ(police->physicalObjectList.Count(), 1);
    EXPECT_EQ(police->physicalObjectList[0]->sprite->dataRef.Path().str(), "sprites/police");

    police->start_police_attack_transition_out();
    const Camera& camera = *police->cameraList[0];
    ASSERT_NE(camera.gotoTarget, nullptr);
    // The way out goes against the attack direction by the same 10 units along x, with the height
    // unchanged.
    EXPECT_EQ(camera.gotoTarget->position, FixVec2(camera.position.x - Fix::from_int(10), camera.position.y));
}

TEST_F(ModeRules, BossesAreDeadOnlyWhenThereAreSomeAndNoneLives)
{
    std::shared_ptr<CharacterData> last;
    {
        const LogLinesSince log;
        // Without any boss the answer is false and not true, so a script waiting for the end does
        // not go on by accident. The line in the log tells why.
        EXPECT_FALSE(level->are_boss_dead(last, true));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"[scripting] No boss found for [set boss end - phase 1]!!"}));
    }
    auto bossData = std::make_shared<CharacterData>();
    bossData->isBoss = true;
    // The bosses get separate data, so the reference handed back tells which of them was chosen.
    auto twinData = std::make_shared<CharacterData>();
    twinData->isBoss = true;
    put("characters/boss", bossData);
    put("characters/twin", twinData);
    auto boss = add_object<Character>();
    boss->dataRef.set_Path("characters/boss");
    boss->hitFreezeTimer = Fix::from_int(3);
    auto twin = add_object<Character>();
    twin->dataRef.set_Path("characters/twin");
    twin->hitFreezeTimer = Fix::from_int(3);
    // One living boss is enough for a false answer. The other was given no life and already counts
    // as dead.
    twin->life = Fix::from_int(1);
    EXPECT_FALSE(level->are_boss_dead(last, false));
    twin->life = Fix();
    EXPECT_TRUE(level->are_boss_dead(last, false));
    EXPECT_EQ(last, twinData) << "the later one on equal freezes";
    // The freeze timer decides whose data is handed back: 4 beats the twin's 3, although the twin
    // comes later in the list.
    boss->hitFreezeTimer = Fix::from_int(4);
    EXPECT_TRUE(level->are_boss_dead(last, false));
    EXPECT_EQ(last, bossData);
}

TEST_F(ModeRules, KillingEnemiesSparesPlayersTeamZeroAndWhatIsNotLeftOfTheCameras)
{
    auto camera = std::make_shared<Camera>();
    camera->position.x = Fix::from_int(20);  // left bound 20 - 9.6
    level->cameraList.Add(camera);
    // The hero is on the enemies' team and also left of the view, so being a player is the one
    // thing that spares it.
    auto hero = player_character(0, 1);
    auto ally = add_object<Character>(FixVec3(Fix::from_int(1), Fix(), Fix()));
    ally->teamId = 0;
    auto gone = add_object<Character>(FixVec3(Fix::from_int(5), Fix(), Fix()));
    // The bound is at 10.4, so x 10 is already 0.4 outside and the enemy is still spared. Being
    // gone takes more than passing the bound, and the enemy at 5 is far enough.
    auto near = add_object<Character>(FixVec3(Fix::from_int(10), Fix(), Fix()));
    for (const auto& enemy : {gone, near}) {
        enemy->teamId = 1;
        enemy->life = Fix::from_int(30);
    }
    ally->life = Fix::from_int(30);
    // The last argument limits the killing to those left behind by the cameras. With the first one
    // false the dead stay in the list with no life.
    level->kill_all_enemies(false, Array<AssetRef_s<CharacterData>>(), true);
    EXPECT_EQ(gone->life, Fix());
    EXPECT_EQ(near->life, Fix::from_int(30));
    EXPECT_EQ(ally->life, Fix::from_int(30));
    EXPECT_EQ(hero->life, Fix::from_int(10));
    level->kill_all_enemies(true, Array<AssetRef_s<CharacterData>>(), false);
    // This time the first argument takes the enemies out of the list, and without the camera limit
    // both of them go. The hero and the ally remain.
    EXPECT_EQ(level->characterList.Count(), 2);
}

TEST_F(ModeRules, TheBonusAPlayerStandsOnIsDescribed)
{
    auto data = std::make_shared<ActivableData>();
    put("activables/bonus", data);
    auto bonus = add_object<ActivableInstance>(FixVec3(Fix::from_int(3), Fix(), Fix()));
    bonus->dataRef.set_Path("activables/bonus");
    bonus->bonusId = 2;
    auto hero = player_character(1);
    // At (3.5, -0.5) the hero is half a unit off in both directions, so standing on a bonus means
    // being near it and not exactly at its position.
    hero->set_Position(FixVec3(Fix(0x38000), Fix(), Fix(-0x8000)));
    int32_t bonusId = 0;
    int32_t playerId = 0;
    EXPECT_FALSE(level->get_bonus_and_player_for_description_display(bonusId, playerId)) << "still spawning";
    // The output is reset to -1 even when the answer is false, so a caller does not show an old
    // bonus.
    EXPECT_EQ(bonusId, -1);
    bonus->state = ActivableInstance::StateEnum::idle;
    EXPECT_TRUE(level->get_bonus_and_player_for_description_display(bonusId, playerId));
    EXPECT_EQ(bonusId, 2);
    // The id of the player standing there, 1, and not its place in the character list, which is 0.
    EXPECT_EQ(playerId, 1);
}

}  // namespace

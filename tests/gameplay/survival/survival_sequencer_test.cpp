// The survival wave sequencer on a game of the sample survival
// configuration: timing of events, enemy counts, dispensers and portal,
// dynamic events, slow motion and the no-interaction phases.
#include "data_folder/sample_stage_objects.h"
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_level_properties.h"
#include "gameplay/survival/survival_sequencer.h"
#include "support/alloc_counter.h"
#include "schema/hazard_data.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

namespace {

// A character counts as an enemy when its playerId is -1, so an NPC a test spawns by hand counts
// too. Life isn't looked at: a character counts for as long as it stays in characterList.
int32_t enemies(const LevelState& level)
{
    int32_t n = 0;
    for (const auto& character : level.characterList) n += character->playerId == -1 ? 1 : 0;
    return n;
}

// Returns the activables in list order, which is what lets a test compare the i-th one with the
// i-th marker and offer. It reads physicalObjectList and nothing else, so an object moved to
// glitchPhysicalObjectList no longer appears here. The returned pointers share ownership and
// outlive a Clear() of the list.
std::vector<std::shared_ptr<ActivableInstance>> activables(const LevelState& level)
{
    std::vector<std::shared_ptr<ActivableInstance>> found;
    for (const auto& object : level.physicalObjectList)
        if (auto activable = std::dynamic_pointer_cast<ActivableInstance>(object)) found.push_back(activable);
    return found;
}

// The bonus wave's dispenser event of the current level, handled as the sequencer would.
void spawn_dispensers(SurvivalData& data, int32_t count, Array<int32_t> offers = Array<int32_t>{1, 2, 3, 4})
{
    LevelState& level = *data.state->get_ActiveLevelState();
    const auto survivalLevel = game::get_SurvivalLevel();
    const auto& bonusWave = survivalLevel->waveList[survivalLevel->waveList.Count() - 1];
    // The bonus wave is the last of the list. The level is put on its event 0 by hand because the
    // handler is called directly, without update_survival, and moves on from the ids it finds: 0
    // becomes 1 after a normal spawn.
    level.survivalWaveId = survivalLevel->waveList.Count() - 1;
    level.survivalEventId = 0;
    SEvInstSpawnBonusTvs event;
    event.bonusIdArray = offers;
    event.bonusCount = count;
    survival::spawn_bonus_dispensers({level, *survivalLevel, *bonusWave, *data.config}, event);
}

}  // namespace

TEST(SurvivalSequencer, LevelZeroBringsThePlayersInAndTheFirstEnemyAfterTheRegularWait)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    // The first update handles event 0 at once, with no wait before it. It leaves the level on
    // event 1 with 270 frames to go.
    survival::update_survival(level);  // spawn players
    EXPECT_EQ(level.survivalEventId, 1);
    EXPECT_EQ(level.survivalTransitionTimer, 270);
    EXPECT_EQ(level.survivalStartDecorAudioEventTimer, 1);
    int32_t frames = 0;
    // The bound of 400 stops the loop if no enemy ever comes. The frame count would then be 400
    // and fail the check below instead of hanging the test.
    while (enemies(level) == 0 && frames < 400) {
        survival::update_survival(level);
        ++frames;
    }
    EXPECT_EQ(frames, 271);  // handled 270 + 1 frames after the wait was set
    EXPECT_EQ(level.survivalFightMusicOnStateTimer, 0);  // counted down from the decor sound on
    EXPECT_TRUE(level.survivalOutOfNoInteractionMode);
    // One event a frame, the next after its own wait.
    EXPECT_EQ(level.survivalEventId, 2);
    EXPECT_EQ(level.survivalTransitionTimer, 20);
}

TEST(SurvivalSequencer, TheFirstLevelOfALayerWaitsLonger)
{
    SurvivalData data;
    // The configuration and the level id are changed before start_game so that the level is
    // generated from them. Changing them afterwards would leave the level under test as it was
    // drawn.
    data.config->bossLevelPercentage = 0;
    data.mode->run.levelId = 1;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    const auto survivalLevel = game::get_SurvivalLevel();
    ASSERT_TRUE(survival::is_first_level_in_layer(*survivalLevel));
    // Index of the event that brings the players in: 1 when the first wave leads with crates,
    // otherwise 0. The loop makes playersAt + 1 updates, so it stops right after that event in
    // both cases.
    const int32_t playersAt = std::dynamic_pointer_cast<SEvInstSpawnDestroyables>(survivalLevel->waveList[0]->eventList[0]) ? 1 : 0;
    for (int32_t i = 0; i <= playersAt; ++i) {
        survival::update_survival(level);
        // Clearing the wait left by the crates lets the next update handle the players' event
        // straight away. The wait set by the players' event itself is kept, since it is the value
        // checked.
        if (i < playersAt) level.survivalTransitionTimer = 0;
    }
    // The wait is 200 frames longer than the 270 of level 0, and the decor sound is set to 200
    // frames instead of 1.
    EXPECT_EQ(level.survivalTransitionTimer, 470);
    EXPECT_EQ(level.survivalStartDecorAudioEventTimer, 200);
}

TEST(SurvivalSequencer, ABossLevelWaitsLessTheFocusBeforeItsFirstEnemy)
{
    SurvivalData boss;
    boss.config->bossLevelPercentage = 0;
    // Only the focusing boss template: focus on (60) stands before the first enemy.
    boss.config->waveArray[5]->isBoss = false;
    // With isBoss cleared and a minimum far above level 4, this entry is kept out of the draw both
    // as a boss wave and as an ordinary one.
    boss.config->waveArray[5]->minLevel = 999999;
    boss.mode->run.levelId = 4;
    boss.start_game();
    LevelState& bossLevel = *boss.state->get_ActiveLevelState();
    ASSERT_TRUE(game::get_SurvivalLevel()->isBoss);
    survival::update_survival(bossLevel);
    // The 60 frames of the focus are taken off the wait because they pass between it and the first
    // enemy: 310 + 60 gives the 370 frames a boss level takes in all.
    EXPECT_EQ(bossLevel.survivalTransitionTimer, 370 - 60);
    EXPECT_TRUE(game::is_in_survival_no_interaction_mode(true, false));
}

TEST(SurvivalSequencer, CountsAndTheEnemyMultiplier)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    EXPECT_TRUE(survival::survival_count_enemies(level, 0));
    level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::fighterPath)), FixVec3(30, 0, -4), -1, -1, String(), 0,
                    -1, Fix::from_int(-1));
    level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::fighterPath)), FixVec3(34, 0, -4), -1, -1, String(), 0,
                    -1, Fix::from_int(-1));
    EXPECT_FALSE(survival::survival_count_enemies(level, 0));
    EXPECT_FALSE(survival::survival_count_enemies(level, 1));
    data.mode->difficulty->enemyMultiplier = Fix::from_int(2);
    // The count passes when the enemies left are no more than the limit times the multiplier. Two
    // enemies fail a limit of 1, but with a multiplier of 2 the limit becomes 2 and they pass.
    EXPECT_TRUE(survival::survival_count_enemies(level, 1));
}

TEST(SurvivalSequencer, DispensersStandBetweenTheBonusMarkers)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    spawn_dispensers(data, 3);
    auto tvs = activables(level);
    ASSERT_EQ(tvs.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        // Three dispensers stand at x = 10, 15 and 20 and take the offers 1, 2 and 3 in order. A
        // single one, further down, stands at 15, the middle of the same span.
        EXPECT_EQ(tvs[i]->X(), Fix::from_int(10 + 5 * i));
        EXPECT_EQ(tvs[i]->Z(), Fix::from_int(-4));
        EXPECT_EQ(tvs[i]->bonusId, i + 1);
    }
    EXPECT_EQ(level.survivalEventId, 1);
    // The spawn adds to the list, so it is emptied before each new case. Otherwise the earlier
    // dispensers would be counted again.
    level.physicalObjectList.Clear();
    spawn_dispensers(data, 1);
    ASSERT_EQ(activables(level).size(), 1u);
    EXPECT_EQ(activables(level)[0]->X(), Fix::from_int(15));
    // A count beyond the four offers is held to them.
    level.physicalObjectList.Clear();
    spawn_dispensers(data, 9);
    EXPECT_EQ(activables(level).size(), 4u);

    // A custom run without bonuses: no dispenser, and the portal after its wait.
    level.physicalObjectList.Clear();
    data.mode->run.isCustom = true;
    data.mode->run.customBonus = SurvivalCustomBonusEnum::none;
    spawn_dispensers(data, 3);
    EXPECT_EQ(activables(level).size(), 0u);
    // With no bonus to take, event 1, the wait for it, is skipped: the level goes from 0 straight
    // to 2, the portal's event. The 90 frames are the same as after a bonus is taken.
    EXPECT_EQ(level.survivalEventId, 2);
    EXPECT_EQ(level.survivalTransitionTimer, 90);

    // Taking a bonus ends the wait for it.
    level.survivalEventId = 1;
    level.survivalTransitionTimer = 0;
    survival::on_bonus_taken(level);
    EXPECT_EQ(level.survivalEventId, 2);
    EXPECT_EQ(level.survivalTransitionTimer, 90);
}

TEST(SurvivalSequencer, AnActivatedDispenserMovesTheSequencerOnWhateverItsEvent)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    // The players must be in first, because the activation below needs the character of player 0.
    survival::update_survival(level);  // spawn players
    spawn_dispensers(data, 1);
    const auto dispensers = activables(level);
    ASSERT_EQ(dispensers.size(), 1u);
    // The sequencer is not waiting for a bonus: its first event, where the
    // dispensers' own event left it at 1, is set back to 0.
    level.survivalEventId = 0;
    level.survivalTransitionTimer = 0;
    dispensers[0]->state = ActivableInstance::StateEnum::idle;  // done appearing
    dispensers[0]->on_activate(game::get_character_by_player_id(0).get());
    // The activation moves on by one from the event it finds, here 0 to 1, and doesn't jump to the
    // portal's event.
    EXPECT_EQ(level.survivalEventId, 1);
    EXPECT_EQ(level.survivalTransitionTimer, data.config->waitDurationBeforeSpawnPortal);
}

TEST(SurvivalSequencer, AConveyorCarriesNobodyWhileTheLevelAppears)
{
    SurvivalData data;
    HazardData::AnimationData_s moving;
    moving.set_Name(String("Idle"));
    moving.loop = true;
    // The raw value is in 1/65536 units: 0xccd is 3277, and 3277 / 65536 is about 0.05. The last
    // check compares with the same raw value, so the move must match to the bit.
    moving.conveyorSpeedX = Fix(0xccd);  // 0.05 a frame
    auto belt = std::make_shared<HazardData>();
    belt->spriteRef.set_Path(String(sample_stage::pressSpritePath));
    belt->animationHitArray = Array<HazardData::AnimationData_s>{moving};
    // A rectangle 8 wide and 4 deep around the belt's own position. The belt is spawned at the
    // player's x and z, which puts the player in its middle.
    belt->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(-4, -2), FixVec2(-4, 2), FixVec2(4, 2), FixVec2(4, -2)});
    const String beltPath("Hazards/SequencerTestBelt");
    asset_cache::add_asset_object(beltPath, type_of<HazardData>(), box(belt));
    const std::shared_ptr<GameState> state = data.start_game();
    LevelState& level = *state->get_ActiveLevelState();
    const sample_stage::FrameInputs idle{};
    state->advance_one_frame(idle, true);  // the players come in
    const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
    ASSERT_TRUE(player);
    const std::shared_ptr<HazardInstance> spawned =
        level.spawn_hazard(AssetRef_s<HazardData>(beltPath), FixVec3(player->X(), Fix(), player->Z()), -1, -1);
    ASSERT_TRUE(spawned);
    for (int32_t frame = 0; frame < 5; ++frame) {
        // Checked before every step, so that an unmoved player is proof of the phase and not of a
        // belt that was already free to carry.
        ASSERT_TRUE(game::is_in_survival_no_interaction_mode(true, true));
        const Fix x = player->X();
        state->advance_one_frame(idle, true);
        EXPECT_EQ(player->X(), x) << "frame " << frame;
    }
    for (int32_t frame = 0; frame < 2000 && game::is_in_survival_no_interaction_mode(true, true); ++frame)
        state->advance_one_frame(idle, true);
    ASSERT_FALSE(game::is_in_survival_no_interaction_mode(true, true));
    // The wait can last up to 2000 frames, so the player is put back on the belt's centre before
    // the one frame that is measured.
    player->sprite->position = FixVec3(spawned->X(), Fix(), spawned->Z());
    const Fix x = player->X();
    state->advance_one_frame(idle, true);
    EXPECT_EQ(player->X(), x + Fix(0xccd)) << "once the level has appeared the belt carries the player";
    // The asset cache outlives this test's data, so the belt is taken out again to keep it from
    // later tests.
    asset_cache::remove_asset_object(beltPath, type_of<HazardData>());
}

TEST(SurvivalSequencer, ThePortalBeforeABossLevelIsTheBossPortalAndTakingItEndsTheLevel)
{
    SurvivalData data;
    data.config->bossLevelPercentage = 0;
    data.mode->run.levelId = 3;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    const auto survivalLevel = game::get_SurvivalLevel();
    // Index 2 makes level 3 the last one before the boss level 4, which is why the boss portal is
    // expected.
    ASSERT_EQ(survival::level_in_layer(*survivalLevel), 2);
    const auto& bonusWave = survivalLevel->waveList[survivalLevel->waveList.Count() - 1];
    level.survivalWaveId = survivalLevel->waveList.Count() - 1;
    // Event 2 of the bonus wave spawns the portal and event 3 waits for it, after the dispensers
    // at 0 and the wait for a bonus at 1.
    level.survivalEventId = 2;
    survival::spawn_portal({level, *survivalLevel, *bonusWave, *data.config});
    auto portals = activables(level);
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_EQ(portals[0]->dataRef.Path(), data.config->bossPortal.Path());
    EXPECT_EQ(portals[0]->X(), Fix::from_int(24));
    EXPECT_EQ(level.survivalEventId, 3);

    survival::on_portal_selected(level);
    // The wave id goes one past the last wave, which is how the end of the level is marked:
    // get_SurvivalWave then returns null. The characters' glitch timer, 35, runs 5 frames longer
    // than the transition's 30.
    EXPECT_EQ(level.survivalWaveId, survivalLevel->waveList.Count());
    EXPECT_EQ(level.survivalEventId, 0);
    EXPECT_EQ(level.survivalTransitionTimer, 30);
    EXPECT_EQ(level.survivalGlitchOnCharactersEndTimer, 35);
    EXPECT_EQ(game::get_SurvivalWave(), nullptr);
}

TEST(SurvivalSequencer, DynamicEventsWrapToTheirSecondEntryAndDropWhileTheTimelinePlays)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    auto list = List<SurvivalDynamicEvent_s>{{0, 1}, {0, 2}, {0, 3}};
    std::vector<int32_t> playedAt;
    auto& timeline = level.timelineInstanceArray[0];
    for (int32_t frame = 1; frame <= 20; ++frame) {
        // Cleared before each update, so that an active timeline afterwards means it was started
        // in this very frame. Left active, it could also cause the next turn to be dropped.
        timeline.active = false;
        survival::update_survival_dynamic_events(level, list);
        if (timeline.active) playedAt.push_back(frame);
    }
    // 1 + 1 frames, then 2 + 1, 3 + 1, then from the second entry again: 2 + 1, 3 + 1, ...
    EXPECT_EQ(playedAt, (std::vector<int32_t>{2, 5, 9, 12, 16, 19}));

    // A timeline still playing when its turn comes: the turn is dropped.
    const auto data0 = level.levelDataRef.get();
    auto keyframe = std::make_shared<LevelObject::Timeline::Keyframe>();
    // The last keyframe at 5 keeps a timeline at time 3 short of its end, so it counts as still
    // playing.
    keyframe->set_Time(5);
    data0->_timelineArray[0]->_sortedKeyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{keyframe};
    level.survivalDynamicEventId = 0;
    level.survivalDynamicEventTimer = 0;
    timeline.active = true;
    timeline.time = 3;
    survival::update_survival_dynamic_events(level, list);
    survival::update_survival_dynamic_events(level, list);
    EXPECT_EQ(timeline.time, 3);  // not restarted
    // The dropped turn is still used up: the list moves on to entry 1 and doesn't try entry 0
    // again. Two updates are enough, as entry 0 waits 1 + 1 frames.
    EXPECT_EQ(level.survivalDynamicEventId, 1);
}

TEST(SurvivalSequencer, SlowMotionGlitchesTheLevelObjectsOut)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    level.spawn_activable(data.config->portal, FixVec3(20, 0, -4), 30, -1);
    ASSERT_EQ(activables(level).size(), 1u);
    const auto survivalLevel = game::get_SurvivalLevel();
    SEvInstSetSimulationSpeedFactor slow;
    // Raw 0x4000 is 16384 / 65536, a quarter of normal speed.
    slow.speedFactor = Fix(0x4000);
    slow.timeBeforeNext = 120;
    survival::handle_event({level, *survivalLevel, *survivalLevel->waveList[0], *data.config}, slow);
    EXPECT_EQ(data.state->speedFactor, Fix(0x4000));
    EXPECT_EQ(activables(level).size(), 0u);
    // The portal is moved from one list to the other and not just removed. Its glitch lasts as
    // long as the event's own wait, 120 frames.
    ASSERT_EQ(level.glitchPhysicalObjectList.Count(), 1);
    EXPECT_EQ(level.glitchPhysicalObjectList[0]->sprite->glitchTimer, 120);
    EXPECT_EQ(level.survivalTransitionTimer, 120);
}

TEST(SurvivalSequencer, NoInteractionPhases)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    data.state->framesElapsed = 100000;
    EXPECT_TRUE(game::is_in_survival_no_interaction_mode(true, false));  // before the first enemy
    // With the second argument true, the wait before the first enemy doesn't count as a phase. The
    // frames in which the level appears do, which is why framesElapsed is first set far past them.
    EXPECT_FALSE(game::is_in_survival_no_interaction_mode(true, true));
    level.survivalOutOfNoInteractionMode = true;
    EXPECT_FALSE(game::is_in_survival_no_interaction_mode(true, false));
    level.survivalWaveId = game::get_SurvivalLevel()->waveList.Count() - 1;  // the bonus wave
    EXPECT_TRUE(game::is_in_survival_no_interaction_mode(true, false));
    // The bonus wave counts when the first argument is true and not when it is false. Cinematic
    // mode, set next, counts even with both arguments false.
    EXPECT_FALSE(game::is_in_survival_no_interaction_mode(false, false));
    data.state->mode = GameSessionModeEnum::cinematic;
    EXPECT_TRUE(game::is_in_survival_no_interaction_mode(false, false));
    data.state->framesElapsed = 0;
    EXPECT_TRUE(game::is_in_survival_no_interaction_mode(false, true));
}

TEST(SurvivalSequencer, ALevelBeyondTheBoundEndsTheRunInsteadOfGeneratingForEver)
{
    SurvivalData data;
    data.start_game();
    // A peer's game mode naming a level far beyond what a run reaches.
    data.mode->run.levelId = survival::maxSurvivalLevelId + 1;
    data.state->advance_one_frame(sample_stage::FrameInputs{}, true);
    EXPECT_EQ(data.state->endSession, com_to_meta_game::EndSessionEnum::gameOver);
    EXPECT_EQ(game::get_SurvivalLevel(), nullptr);
    // The list still holds the one level made by start_game: the id beyond the bound was refused
    // before any level was generated for it.
    EXPECT_EQ(game::get_SurvivalCampaign()->survivalLevelList.Count(), 1);
}

TEST(SurvivalSequencer, AFocusWithNoEnemyToLookAtKeepsTheCameraTarget)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    const auto survivalLevel = game::get_SurvivalLevel();
    // A wave built by hand with nothing but the focus, so no enemy's spawn follows it that could
    // give the camera a target.
    SurvivalWaveInstance wave;
    auto focus = std::make_shared<SEvInstFocusOnEnemies>();
    focus->active = true;
    focus->timeBeforeNext = 60;
    wave.eventList.Add(focus);
    level.survivalEventId = 0;
    const auto target = level.cameraList[0]->gotoTarget;
    survival::handle_event({level, *survivalLevel, wave, *data.config}, *focus);
    EXPECT_EQ(level.cameraList[0]->gotoTarget, target);
    // The missing target changes nothing else: the cinematic mode starts and the wait of 60 frames
    // is set as usual.
    EXPECT_EQ(data.state->mode, GameSessionModeEnum::cinematic);
    EXPECT_EQ(level.survivalTransitionTimer, 60);
}

TEST(SurvivalSequencer, WaitingFramesAllocateNothing)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    data.state->framesElapsed = 100000;  // past the level's appearance: dynamic events run too
    // Level 0's first wave: players, two spawns 20 frames apart, then a life check that waits.
    for (int32_t frame = 0; frame < 400; ++frame) survival::update_survival(level);
    ASSERT_EQ(enemies(level), 2);
    // Created after the warm-up and the assertion, so that neither is counted. The enemies are
    // left alone, so the life check keeps waiting for all 600 updates measured.
    const AllocationCounter allocations;
    for (int32_t frame = 0; frame < 600; ++frame) survival::update_survival(level);
    EXPECT_EQ(allocations.count(), 0u);
}

// The run-time character: its spawning construction, the stages of its
// frame (skip counter, stamina, fury, auto-destruct, spawn protection, hit
// stop, counter gauge), maximum life, AI phases and death.
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "schema/character_data.h"
#include "schema/global_assets_data.h"
#include "support/running_level.h"

#include <memory>
#include <vector>

namespace {

// Records the feedbacks the simulation plays.
std::vector<std::string>* playedFeedbacks = nullptr;

// Spawns characters the way the game does, from a definition registered under one path, and runs
// them frame by frame with step. Tests set a timer, gauge or state by hand, step a known number of
// frames and compare exact values. Feedbacks are recorded just in the test that asks for it.
class CharacterFrame : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        data = std::make_shared<CharacterData>();
        put("Characters/hero", data);
    }
    void TearDown() override
    {
        // A set pointer means this test installed the recorder, so the links are restored just in
        // that case.
        if (playedFeedbacks) {
            feedback_links::install(FeedbackLinks{});
            playedFeedbacks = nullptr;
        }
        RunningLevel::TearDown();
    }

    // A playerId of -1 results in an AI-controlled character, 0 in a player. The default position
    // is on the ground.
    std::shared_ptr<Character> spawn(int32_t playerId, FixVec3 at = {})
    {
        return Character::spawn(AssetRef_s<CharacterData>(String("Characters/hero")), playerId, at, -1, 0,
                                Fix::from_int(-1), nullptr);
    }
    // One frame of the character as the level runs it; true when it asked to be removed.
    static bool step(const std::shared_ptr<Character>& character)
    {
        // The flag is static and shared by all objects. It is cleared before the update so an
        // earlier removal is not taken for this one, and again afterwards so this result does not
        // leak into the next step.
        PhysicalObjectBase::contextIsDestroyed = false;
        game::character = character;
        character->update_state();
        const bool destroyed = PhysicalObjectBase::contextIsDestroyed;
        PhysicalObjectBase::contextIsDestroyed = false;
        return destroyed;
    }
    // Call this before the action under test; feedbacks played earlier are not recorded.
    void record_view_feedbacks()
    {
        FeedbackLinks links;
        links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase*, float) {
            playedFeedbacks->emplace_back(feedback.Path().view_or_empty());
        };
        feedback_links::install(links);
        playedFeedbacks = &played;
    }

    // Shared with the registered asset, so changes made after spawning still reach the character.
    std::shared_ptr<CharacterData> data;
    std::vector<std::string> played;
};

TEST_F(CharacterFrame, SpawningBelowTheGroundJumpsOutAndAPlayerGetsItsController)
{
    data->maxLife = Fix::from_int(80);
    // A height of -1 is what starts the character in a jump with the spawning underground mode.
    const auto underground = spawn(-1, FixVec3(Fix(), Fix::from_int(-1), Fix()));
    EXPECT_EQ(underground->StateKind(), CharacterStateKind::Jump);
    EXPECT_EQ(underground->undergroundMode, Character::UndergroundModeEnum::spawning);
    EXPECT_NE(std::dynamic_pointer_cast<AiCharacterController>(underground->controller), nullptr);

    const auto player = spawn(0);
    EXPECT_EQ(player->StateKind(), CharacterStateKind::StandWalk);
    EXPECT_NE(std::dynamic_pointer_cast<PlayerCharacterController>(player->controller), nullptr);
    // Uids are handed out in spawning order, one apart.
    EXPECT_EQ(player->uid, underground->uid + 1);
    EXPECT_EQ(player->life, Fix::from_int(80));
    EXPECT_EQ(player->stamina, data->maxStamina);
    // Character::spawn adds the character to the level by itself.
    EXPECT_EQ(level->characterList.Count(), 2);
}

TEST_F(CharacterFrame, AnEnemysMaximumLifeIsScaledByTheDifficulty)
{
    mode->difficulty->enemyLifeCoef = Fix::from_int(2);
    const auto enemy = spawn(-1);
    // The team is changed after spawning and still counts, because the maximum is worked out on
    // each call.
    enemy->teamId = 1;
    EXPECT_EQ(enemy->get_MaxLife(), Fix::from_int(200));
    enemy->overrideMaxLife = Fix::from_int(30);
    // The override replaces the base of 100 and is then scaled like it: 30 * 2 = 60.
    EXPECT_EQ(enemy->get_MaxLife(), Fix::from_int(60));
    const auto ally = spawn(-1);
    ally->teamId = 0;
    EXPECT_EQ(ally->get_MaxLife(), Fix::from_int(100));
}

TEST_F(CharacterFrame, ANegativeSkipCounterSkipsTheRestOfThatManyFrames)
{
    const auto character = spawn(-1);
    // The counter climbs by one per frame, -2 to -1 to 0, and those two frames are skipped; the
    // third runs in full.
    character->updateSkipCounter = -2;
    step(character);
    step(character);
    EXPECT_EQ(character->hitFreezeTimer, Fix());  // the hit-stop count never ran
    step(character);
    // The hit-stop count keeps going below zero, so a single full frame takes it from 0 to -1.
    EXPECT_EQ(character->hitFreezeTimer, Fix::from_int(-1));
    EXPECT_EQ(character->updateSkipCounter, 0);
}

TEST_F(CharacterFrame, StaminaSetterRules)
{
    data->alwaysMaxStamina = true;
    const auto character = spawn(-1);
    character->set_Stamina(Fix::from_int(5));
    EXPECT_EQ(character->stamina, data->maxStamina);
    // With stamina always full there is nothing to regenerate, so the delay is not started.
    EXPECT_EQ(character->staminaTimer, 0);

    data->alwaysMaxStamina = false;
    character->IsBrenvik = true;
    character->set_Stamina(Fix::from_int(-40));
    // The value is not clamped at zero here, and lowering stamina starts the 120-frame delay.
    EXPECT_EQ(character->stamina, Fix::from_int(-40));
    EXPECT_EQ(character->staminaTimer, 120);
    EXPECT_TRUE(character->IsBrenvik);
    character->set_Stamina(Fix::from_int(20000));
    // The upper limit does apply, and reaching it also clears the flag.
    EXPECT_EQ(character->stamina, data->maxStamina);
    EXPECT_FALSE(character->IsBrenvik);
}

TEST_F(CharacterFrame, StaminaRegeneratesAfterItsDelayAndRefillsAfterBeingBroken)
{
    root->gameplay->staminaRegenerationPerFrame = Fix(0x8000);
    const auto character = spawn(-1);
    character->set_Stamina(Fix::from_int(100));
    // These 120 frames use up the delay without adding anything; the next one adds the first 0.5.
    for (int32_t frame = 0; frame < 120; ++frame) step(character);
    EXPECT_EQ(character->stamina, Fix::from_int(100));
    step(character);
    EXPECT_EQ(character->stamina, Fix::from_int(100) + Fix(0x8000));

    character->staminaBrokenTimer = 300;
    character->set_Stamina(Fix());
    // The break outlasts the ordinary delay: nothing comes back for 299 frames, and the 300th
    // restores the maximum at once instead of by 0.5.
    for (int32_t frame = 0; frame < 299; ++frame) step(character);
    EXPECT_EQ(character->stamina, Fix());
    step(character);
    EXPECT_EQ(character->stamina, data->maxStamina);
}

TEST_F(CharacterFrame, FuryIsClampedAndAFullGaugePlaysItsEffectOnceForAPlayer)
{
    const auto player = spawn(0);
    player->set_Fury(Fix::from_int(50));
    EXPECT_EQ(player->fury, Fix());  // fury disabled

    record_view_feedbacks();
    root->gameplay->furyEnabled = true;
    root->gameplay->furyMax = Fix::from_int(450);
    root->globals->fullRageEffect.set_Path("Feedbacks/FullRage");
    player->set_Fury(Fix::from_int(-3));
    EXPECT_EQ(player->fury, Fix());
    player->set_Fury(Fix::from_int(450));
    // 900 is clamped to 450, the value already held. The gauge was full before, so the effect is
    // not played a second time.
    player->set_Fury(Fix::from_int(900));
    EXPECT_EQ(player->fury, Fix::from_int(450));
    EXPECT_EQ(played, std::vector<std::string>{"Feedbacks/FullRage"});
}

TEST_F(CharacterFrame, AnExpiredAutoDestructRemovesTheCharacterOnlyStandingOrJumping)
{
    const auto character = spawn(-1);
    character->autoDestructTimer = 1;
    character->state = CharacterState::create(CharacterStateKind::StandGuard);
    // The timer runs out during this frame, but a guarding character is not removed. The -1
    // records that the removal is due, and it is carried out once the state allows it.
    EXPECT_FALSE(step(character));
    EXPECT_EQ(character->autoDestructTimer, -1);
    EXPECT_FALSE(step(character));
    character->state = CharacterState::create(CharacterStateKind::Jump);
    EXPECT_TRUE(step(character));
}

TEST_F(CharacterFrame, ASpawnStaticTimerAboveTheBossDurationHoldsStill)
{
    const auto character = spawn(-1);
    // One above the boss duration is outside the range that counts down, so the value must stay as
    // it is; 2 is inside and drops to 1.
    character->spawnStaticInvincibleTimer = root->gameplay->spawnStaticInvincibleBossDuration + 1;
    step(character);
    EXPECT_EQ(character->spawnStaticInvincibleTimer, root->gameplay->spawnStaticInvincibleBossDuration + 1);
    character->spawnStaticInvincibleTimer = 2;
    step(character);
    EXPECT_EQ(character->spawnStaticInvincibleTimer, 1);
}

TEST_F(CharacterFrame, HitStopFreezesThreeFramesThenCountsOnBelowZero)
{
    const auto character = spawn(-1);
    character->hitFreezeTimer = Fix::from_int(3);
    // One unit of depth per frame that is not frozen, so Z counts the frames in which the
    // character moved.
    character->speed.z = Fix::from_int(1);
    for (int32_t frame = 0; frame < 3; ++frame) step(character);
    EXPECT_EQ(character->hitFreezeTimer, Fix());
    EXPECT_EQ(character->Z(), Fix());  // frozen: no depth movement
    step(character);
    step(character);
    // Two more frames take the count from 0 to -2, and the character moves in both.
    EXPECT_EQ(character->hitFreezeTimer, Fix::from_int(-2));
    EXPECT_EQ(character->Z(), Fix::from_int(2));
}

TEST_F(CharacterFrame, TheCounterGaugeDecaysOutsideGuardAndWaitsInGuardAfterAHit)
{
    const auto character = spawn(0);
    character->DamageTakenForCounter = 10;
    step(character);
    // Outside guard the gauge loses 2 per frame.
    EXPECT_EQ(character->DamageTakenForCounter, 8);
    character->state = CharacterState::create(CharacterStateKind::StandHit);
    step(character);
    // Being hit starts a wait of 30 frames. The gauge still decays in this frame, 8 to 6, and the
    // guard frame that follows keeps it at 6.
    EXPECT_EQ(character->DamageTakenForCounterResetTimer, 30);
    character->state = CharacterState::create(CharacterStateKind::StandGuard);
    step(character);
    EXPECT_EQ(character->DamageTakenForCounter, 6);  // 29 frames still to wait
    EXPECT_EQ(character->DamageTakenForCounterResetTimer, 29);
    character->DamageTakenForCounter = 100;
    step(character);
    EXPECT_TRUE(character->CanCounter);  // a player's waits for its button
}

TEST_F(CharacterFrame, ABossPhaseIsEnteredByTheHitThatCrossesItsThreshold)
{
    data->phaseArray = Array<CharacterData::Phase_s>{CharacterData::Phase_s{Fix::from_int(50), {}, 0, {}},
                                                     CharacterData::Phase_s{Fix::from_int(45), {}, 0, {}}};
    const auto boss = spawn(-1);
    // The cast relies on spawn(-1) having created an AI controller.
    auto& ai = static_cast<AiCharacterController&>(*boss->controller);
    boss->life = Fix::from_int(60);
    // Phases are numbered from 1, with 0 for none entered, so the second threshold gives 2.
    boss->life_substract(Fix::from_int(20), UiEventTypeEnum{}, nullptr);  // 60 % to 40 %: both, the last wins
    EXPECT_EQ(ai.phase, 2);
    ai.phase = 0;
    // Life was already below both thresholds before this hit, so none is crossed and the phase
    // stays at 0: the crossing counts, not the level of life.
    boss->life_substract(Fix::from_int(10), UiEventTypeEnum{}, nullptr);  // 40 % to 30 %
    EXPECT_EQ(ai.phase, 0);
}

TEST_F(CharacterFrame, ASleeperWaitsOnTheGroundBeforeReviving)
{
    data->sleepOnGroundInsteadOfDying = true;
    data->overrideTimeToSleepOnGroundBeforeAutoRevive = 240;
    const auto character = spawn(-1);
    // Takes the whole default life of 100. The timer is set by this call itself, with no frame run
    // in between.
    character->life_substract(Fix::from_int(100), UiEventTypeEnum{}, nullptr);
    EXPECT_EQ(character->sleepOnGroundTimer, 240.0f);
}

}  // namespace

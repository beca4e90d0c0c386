// Presentation never steers the simulation: a scripted run that plays every
// kind of feedback, bursts, emits and shakes leaves the game state's
// generator and the simulated sprites exactly as the same run without a view
// leaves them, whatever the presentation generator draws.
#include "render/feedback_players.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/online/global_state.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/presentation_fixture.h"
#include "support/random_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a run leaves behind. The generator and the written sprites are compared between runs; the
// particle count only shows whether presentation took place.
struct RunResult {
    RandomGenerator simulationRandom;
    std::string heroBytes;
    std::string thugBytes;
    int32_t liveParticles = 0;
};

// Plays the same 90 frames with and without a current view. The simulation's generator always
// starts from the same seed, while the presentation generator gets a different one in each run, so
// a draw from the wrong generator or a write into a sprite shows up as a difference.
class PresentationDeterminism : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        // The sound engine is shared by the process and TearDown leaves it running, so it is
        // started only once.
        if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
        auto global = std::make_shared<MetaGameGlobalState>();
        global->sessionMode = online::SessionModeEnum::gameplay;
        online::set_GlobalState(global);

        auto data = std::make_shared<FeedbackData>();
        data->soundCueData = String("Hit");
        data->particleDataRef = particle_sprite("fx/front", 3, 6);
        data->backParticleDataRef = particle_sprite("fx/back", 2, 4);
        // The random parts are deliberately non-zero here and in the emitter below, so playing the
        // feedback has something to draw.
        data->particleRandomDistance = 0.5f;
        data->particleRandomRotation = 30;
        data->particleRandomScale = 0.2f;
        data->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
        data->spriteEffectData->duration = 0.4f;
        // This makes the sprite effects draw from the game's generator, in a run without a view
        // too. The last check of the test depends on it.
        data->spriteEffectData->desyncPeriod = true;
        data->spriteEffectData->emitPeriod = {5, 0};
        data->receiverSpriteEffectData = data->spriteEffectData;
        auto screen = std::make_shared<FullScreenEffectData>();
        screen->duration = 0.3f;
        screen->screenShakeDistance = 2;
        data->fullScreenEffectDataRef = screen;
        data->particleEmitter = std::make_shared<ParticleEmitterData>();
        data->particleEmitter->emitter.amount = 4;
        data->particleEmitter->emitter.duration = 0.5f;
        data->particleEmitter->particle.sprite = particle_sprite("fx/burst", 2, 8);
        data->particleEmitter->particle.life = {0.3f, 0.1f};
        data->particleEmitter->particle.speed = {2, 1};
        data->particleEmitter->particle.direction = {90, 45};
        data->particleEmitter->particle.behavior = AnimatedParticlesManager::BehaviorEnum::bounce;
        // The players receive a reference by path, so the data has to be in the asset cache. The
        // cache outlives the test, hence the removal in TearDown.
        asset_cache::add_asset_object(String("Feedbacks/FxAll"), type_of<FeedbackData>(), box(data));
        feedback = AssetRef_s<FeedbackData>(String("Feedbacks/FxAll"));
    }

    void TearDown() override
    {
        asset_cache::remove_asset_object(String("Feedbacks/FxAll"), type_of<FeedbackData>());
        game::state = nullptr;
        online::set_GlobalState(nullptr);
        PresentationTest::TearDown();
    }

    RunResult run(bool withView, int32_t presentationSeed)
    {
        // Only this seed varies between runs; the game's generator below always starts from 2024.
        utils::random.init(presentationSeed);
        // A view is made even for the silent run, so its pools can be counted at the end. Whether
        // it is the current view is the only other difference between runs.
        view = std::make_unique<GameDrawer>(true, true, true);
        com::set_current_view(withView ? view.get() : nullptr);
        game::state = std::make_shared<GameState>();
        game::state->random->init(2024);
        auto level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        auto hero = fighter(*level, 1, 0);
        auto thug = fighter(*level, 2, -1);
        ParticleEmitterData decorEmitter = *feedback.get()->particleEmitter;
        // Lives outside the frame loop because it carries the unfinished fraction of a particle
        // from frame to frame.
        ParticleEmitterInstance_s decorInstance;

        for (int32_t frame = 0; frame < 90; ++frame) {
            const Vec3 at{0.1f * frame, 1.0f, 0.2f};
            game::isUpdating = true;  // the simulation's step plays these
            // The unequal periods make the four kinds of feedback overlap in changing
            // combinations; all of them play on frame 0.
            if (frame % 7 == 0) feedback_data::play_for_hit(feedback, thug.get(), hero.get(), at, 1, 5, 10, String());
            if (frame % 11 == 0) feedback_data::play_on_physical_object(feedback, thug.get(), 0, String());
            if (frame % 13 == 0) feedback_data::play_at_position(feedback, at, -1, 0, frame % 2 == 0);
            if (frame % 17 == 0) feedback_data::play_globally(feedback, 0);
            decorEmitter.emit_continuous({0, 0, 2, 1}, at, 0.3f, false, 1.0f, 1.0f / 60.0f, decorInstance);
            for (const auto& c : {hero, thug}) {
                c->sprite->update_effects();
                c->sprite->update_animation(false);
            }
            // The simulation's part of the frame ends here. What follows is presentation and is
            // skipped when there is no current view.
            game::isUpdating = false;
            if (GameDrawer* current = com::View()) {
                current->feedbackParticlesManager.update(1.0f / 60.0f);
                current->decorParticlesManager.update(1.0f / 60.0f);
                for (int32_t i = 0; i < current->effectList.Count(); ++i) {
                    auto& instance = current->effectList.Array()[i];
                    // The vector is dropped; the call is made so that a shake drawing from the
                    // game's generator would be noticed. This loop removes no effect, so a timer
                    // can run below zero.
                    instance.Data()->get_screen_shake_vector(instance.timer);
                    instance.timer -= 1.0f / 60.0f;
                }
            }
        }
        // Copies the generator and writes the sprites out as bytes, because the next run replaces
        // the game state.
        RunResult result{*game::state->random, written(box(hero->sprite)), written(box(thug->sprite)),
                         live_count(view->feedbackParticlesManager) + live_count(view->decorParticlesManager)};
        // The next run destroys this view when it assigns a new one, and the current view is a
        // plain pointer that would be left dangling.
        com::set_current_view(nullptr);
        return result;
    }

    // Builds a character with a looping sprite. The uid is part of the sprite's path, so the two
    // fighters do not share one asset.
    std::shared_ptr<Character> fighter(LevelState& level, uint32_t uid, int32_t playerId)
    {
        auto c = std::make_shared<Character>();
        c->uid = uid;
        c->playerId = playerId;
        c->sprite = std::make_shared<AnimatedSprite>();
        c->sprite->dataRef = particle_sprite("fx/fighter" + std::to_string(uid), 2, 12);
        c->sprite->play_animation_scaled(Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true,
                                         false, Fix());
        level.characterList.Add(c);
        return c;
    }

    AssetRef_s<FeedbackData> feedback;
};

// The first pair of runs differs in having a view, the third run repeats the drawn one with
// another presentation seed. Both drawn runs must match the silent one.
TEST_F(PresentationDeterminism, TheSimulationEndsTheSameWithAndWithoutAView)
{
    const RunResult drawn = run(true, 1);
    const RunResult silent = run(false, 77);
    const RunResult drawnAgain = run(true, 5);
    // Without this the comparisons could pass because nothing had been played.
    EXPECT_GT(drawn.liveParticles, 0);
    EXPECT_EQ(silent.liveParticles, 0);
    expect_same_position(drawn.simulationRandom, silent.simulationRandom);
    expect_same_position(drawnAgain.simulationRandom, silent.simulationRandom);
    EXPECT_EQ(drawn.heroBytes, silent.heroBytes);
    EXPECT_EQ(drawn.thugBytes, silent.thugBytes);
    EXPECT_EQ(drawnAgain.heroBytes, silent.heroBytes);

    // The sprite effects did draw their phase from the game's generator.
    RandomGenerator untouched;
    untouched.init(2024);
    // A moved index proves that the generator was used; otherwise its equality between runs would
    // mean nothing.
    EXPECT_NE(untouched.inext, silent.simulationRandom.inext);
}

}  // namespace

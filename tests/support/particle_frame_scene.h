#pragma once
// ParticleFrameScene: a drawn gameplay frame full of particles, for the
// allocation test and the benchmark. Both view pools are filled (1,024
// particles of every motion, on and off the gameplay plane, inside the
// frame); each frame steps both pools, lists and draws the visible particles
// on the recording device, and plays a hit feedback with particles, a burst,
// a full-screen effect and rumbles three times. Built on SpriteDrawFixture,
// so a benchmark makes one with an empty test body.

#include "render/feedback_players.h"
#include "support/sprite_draw_fixture.h"

class ParticleFrameScene : public SpriteDrawFixture {
protected:
    // The particles' motions: the four in turn, or none at all (each only
    // drifts by its velocity), to tell the motions' cost from the rest.
    enum class Motions { mixed, none };

    explicit ParticleFrameScene(Motions motions = Motions::mixed);
    ~ParticleFrameScene() override;

    // Every slot of both pools holds a live particle again.
    void fill_pools();
    void run_frame();

    AssetRef_s<AnimatedSpriteData> particle;
    AssetRef_s<FeedbackData> hit;

private:
    Motions _motions;
};

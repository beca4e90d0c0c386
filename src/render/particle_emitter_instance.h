#pragma once
// ParticleEmitterInstance_s: the state of one continuous particle emitter,
// kept by whatever emits (a decor emitter, a GUI emitter node, a sprite's
// feedback instance): the fraction of a particle carried to the next call
// and the pool filled (none: the view's decor pool). Nothing of it is
// stored: game dumps write an empty message, and reading one keeps the
// emitter as it was. Main thread only.

#include "persistence/record.h"
#include "schema/particle_vocabulary.h"

struct ParticleEmitterInstance_s {
    float leftToEmit = 0;
    AnimatedParticlesManager* particlesManager = nullptr;  // not owned; the view's pools outlive every emitter
};
KEX_STRUCT(ParticleEmitterInstance_s)

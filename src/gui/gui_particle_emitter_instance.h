#pragma once
// GuiParticleEmitterInstance: a particle emitter on the GUI's update clock.
// Each update of its tree emits what the emitter's rate gives for 1/60 s
// from an area of the emitter's size into the node's own pool (512
// particles, made with the node), steps the pool by 1/60 s and advances
// the node's time. A particle draws at its position times 100 from the
// node's corner, scaled by the context, the node and the particle, in the
// node's colour times the particle's, faded by its remaining life; a
// blink-out particle with under 15 ticks of life left blinks, hidden on
// every fourth update count of the node's time. While the parent is hidden
// nothing is emitted, stepped or drawn, so particles reappear where they
// were. Its size is the emitter's size times 100.
//
// Main thread only. The pool never grows: a full pool gives up its particle
// with the least life left.

#include "core/record.h"
#include "core/vec2.h"
#include "gui/gui_node_instance.h"
#include "schema/feedback_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/particle_vocabulary.h"

#include <memory>

class GuiParticleEmitterInstance : public GuiNodeInstance {
public:
    // Its pool is the node's own, set again before each emission.
    ParticleEmitterInstance_s emitterInstance;
    // Seconds of updates so far.
    float time = 0.0f;

    const GuiParticleEmitterData& Data() const { return static_cast<const GuiParticleEmitterData&>(*_data); }
    Vec2 LocalSize() const override;
    void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;

protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiParticleEmitterData>(data); }
    void internal_draw(const DrawingContext_s& context) override;

private:
    std::shared_ptr<AnimatedParticlesManager> _pool =
        std::make_shared<AnimatedParticlesManager>(AnimatedParticlesManager::standardSize);
};
KEX_SUBCLASS(GuiParticleEmitterInstance, GuiNodeInstance, 20)

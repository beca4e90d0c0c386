#pragma once
// The decor's particle emitters: each visible emitter near the cameras feeds
// its particle emitter continuously into the view's decor pool; off camera
// it neither emits nor runs its timer. The cull box is the emission area
// (scaled by the emitter's parallax and the decor's scale) grown by half and
// by 5 units, against the level's camera bounds. Main thread, inside the
// decor update.

#include "core/bounding_box2d.h"
#include "schema/decor/decor_object.h"

namespace decor_emitters {

float render_scale(const DecorObject::Emitter& emitter, float decorScale);
BoundingBox2d_s cull_bounds(const DecorObject::Emitter& emitter, float decorScale);
// Misses the cameras' area (touching counts as meeting it).
bool is_culled(const DecorObject::Emitter& emitter, float decorScale, const BoundingBox2d_s& camerasBounds);
void update(DecorObject::Emitter& emitter, float dt, float decorScale, const BoundingBox2d_s& camerasBounds);

}  // namespace decor_emitters

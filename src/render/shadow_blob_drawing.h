#pragma once
// The blob shadow that fighters, balls and thrown pickups lay on the ground
// in the shadow pass: the view's shared blob sprite on the ground under the
// object, tinted with the decor's shadow colour and faded by the object's
// opacity.
//
// The blob is laid over the shadow target by alpha blending. The pass is
// otherwise in the minimum blend that sprites cast their shapes with, and
// under it the blob's transparent texels (nothing, once tinted) would darken
// its whole box to black instead of leaving the ground lit around the blob.
// In a pass that batches (shadow_pass_batch.h) the blob's quads go to the
// batch, which draws the blobs together.
//
// Main thread, inside a view's shadow pass.

#include "core/vec2.h"
#include "core/vec3.h"

namespace shadow_blob_drawing {

// Draws the blob `size` times its sprite's size at the ground point under
// `point` (its x and z; its height is not read), in the current decor's
// shadow colour times `opacity`. Nothing without a view, or when the data
// holds no blob sprite: a frame never loads an asset.
void draw(Vec3 point, Vec2 size, float opacity);

}  // namespace shadow_blob_drawing

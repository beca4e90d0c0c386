#pragma once
// The decor's overdraw: before a list of the view's sprites is drawn in the
// normal style onto the bound target, find() works out which quads of its
// plain decor sprites (those drawn into the quad run, unturned, neither
// mirrored nor flipped) later ones of the list paint over, and
// shown_quads() gives the decor drawing what shows of each while the list
// is drawn, until forget(). A later quad paints over what it covers when
// its texture is opaque (opaque_textures.h), its sprite blends normally and
// its colour's alpha is 255; it hides what was drawn before it there,
// whatever that was, so only the decor's own quads need be known.
//
// The screen boxes are exact only for a projection that neither turns nor
// shears and divides by a depth-only w, onto a target without a depth
// buffer (no depth test can keep an earlier pixel): otherwise, and with no
// view, no render target, no sprite drawer or no simple effect (the decor
// would not be drawn as worked out), find() finds nothing.
//
// Main thread, inside the frame draw; the storage is kept, so a steady frame
// allocates nothing.

#include "render/hidden_quads.h"
#include "render/sorted_drawable_group.h"
#include "schema/decor/decor_object.h"

namespace decor_overdraw {

void find(const SortedDrawableList& list);
void forget();
// One entry for each of the quads of the sprite's image, in their order; none
// (every quad whole) for a sprite find() did not look at or after forget().
const hidden_quads::Shown* shown_quads(const DecorObject::Sprite& sprite);

}  // namespace decor_overdraw

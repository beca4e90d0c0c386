#pragma once
// draw_sorted_list: the view's draw of one sorted list, item by item in its
// order. Particles lying side by side are handed over as one run
// (ParticleSprite::draw_run), which draws each as its own draw would (plain
// decor sprites side by side join one quad run through their own draws,
// decor_sprites::draw, and need no hand-over here); with
// `flagSinking` an item's flag is whether it can sink below the ground (the
// lit pass), else false. Main thread only, inside the frame draw.

#include "sprites/render_style_enum.h"
#include "render/sorted_drawable_group.h"

void draw_sorted_list(const SortedDrawableList& list, RenderStyleEnum style, bool flagSinking = false);

#pragma once
// The colour products made for every GUI node and decor sprite drawn,
// without the float round trip where that gives the colour back unchanged (each channel
// c of 0..255 comes back as c from c / 255 x 1 x 255): a product with white
// or with 1, and premultiplying an opaque colour. Same results as Color_s's
// own operations for every colour.

#include "core/color.h"

inline Color_s tinted(Color_s a, Color_s b)
{
    if (a == Color_s::white) return b;
    if (b == Color_s::white) return a;
    return a * b;
}

inline Color_s premultiplied(Color_s c) { return c.a == 255 ? c : c.get_premultiplied(); }

inline Color_s scaled(Color_s c, float k) { return k == 1.0f ? c : c * k; }

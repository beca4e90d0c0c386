/*
 * Paints the props and backdrops from simple shapes, each on a small canvas of its own, then packs
 * them as textures and sprites. A painter function returns a finished canvas; later shapes
 * overwrite earlier ones, so the order of calls inside it is the depth order. `prop_art` pairs
 * each canvas with its sprite path and scale and derives the texture path from the sprite path.
 */
#include "data_folder/textures_props.h"

#include "schema/sprite_data.h"

#include <string>

namespace textures {

namespace {

// Shared by several painters, so a new shade changes the bat, both crates and the apple's stem
// together, or the drum and the lamp.
constexpr Rgb wood{150, 100, 55};
constexpr Rgb darkWood{95, 60, 30};
constexpr Rgb steel{110, 120, 135};

Canvas apple()
{
    Canvas c(24, 24);
    c.ellipse({12, 14}, 9, 8, {200, 30, 30});
    c.limb({12, 6}, {13, 2}, 1, darkWood);
    c.ellipse({16, 4}, 3, 2, {60, 160, 50});
    return c;
}

Canvas chicken()
{
    Canvas c(32, 24);
    c.limb({22, 12}, {29, 6}, 2, {235, 225, 205});
    c.ellipse({29, 5}, 2, 2, {235, 225, 205});
    // Painted last: the meat spans x 2 to 24 and so hides the bone's start at x 22.
    c.ellipse({13, 14}, 11, 8, {190, 110, 45});
    return c;
}

Canvas bat()
{
    Canvas c(64, 12);
    c.limb({4, 6}, {24, 6}, 2, darkWood);
    // Starts where the handle ends, at x 24, and its larger radius covers the joint.
    c.limb({24, 6}, {58, 6}, 4, wood);
    c.rect(2, 3, 3, 6, {40, 40, 40});
    return c;
}

// Fills a dark square, then lays three boards on it so that the dark shows through as seams. For
// size 32 the boards start at rows 2, 11 and 20 and are 8 rows high, leaving rows 10 and 19 dark
// between them.
void planks(Canvas& c, int32_t x, int32_t y, int32_t size)
{
    c.rect(x, y, size, size, darkWood);
    for (int32_t row = 0; row < 3; ++row) c.rect(x + 2, y + 2 + row * (size - 4) / 3, size - 4, (size - 4) / 3 - 1, wood, 290, 190);
    c.limb({x + 2, y + 2}, {x + size - 3, y + size - 3}, 1, darkWood);
}

Canvas crate()
{
    Canvas c(32, 32);
    planks(c, 0, 0, 32);
    return c;
}

// Same canvas size and scale as the whole crate, so one sprite can take the other's place without
// a change of size.
Canvas crate_broken()
{
    Canvas c(32, 32);
    c.polygon({{0, 31}, {10, 20}, {14, 24}, {6, 31}}, wood, 280, 180);
    c.polygon({{14, 31}, {20, 18}, {30, 22}, {26, 31}}, wood, 280, 180);
    c.limb({4, 28}, {27, 26}, 1, darkWood);
    return c;
}

// A negative `flame` paints the drum without fire, 0 and 1 the two fire frames. The body fills
// rows 20 to 47 in each case; the rows above stay reserved for the flame, so the three sprites
// have one size and the drum doesn't jump when it ignites.
Canvas drum(int32_t flame)
{
    Canvas c(32, 48);
    c.rect(4, 20, 24, 28, steel, 300, 170);
    for (int32_t band : {24, 34, 44}) c.rect(4, band, 24, 2, {70, 75, 85});
    if (flame >= 0) {
        // Two flame shapes that alternate: a flicker in two frames.
        const int32_t lean = flame == 0 ? -3 : 3;
        // With lean -3 the two tips stand at x 9 and 23, with lean 3 at 15 and 17, so the flame
        // opens and closes. The polygon fill leaves out its lowest row, so the fire ends at row
        // 19, right above the drum.
        c.polygon({{6, 20}, {12 + lean, 2}, {16, 12}, {20 - lean, 0}, {26, 20}}, {240, 120, 20}, 320, 220);
        c.polygon({{10, 20}, {15 + lean, 8}, {22 - lean, 20}}, {255, 220, 60}, 300, 260);
    }
    return c;
}

Canvas sky()
{
    Canvas c(128, 64);
    // No clouds: at the sky's scale one texel is a third of a world unit,
    // and a cloud of a few texels crossed the top of the picture as a
    // huge blurred shape.
    c.rect(0, 0, 128, 64, {70, 90, 170}, 140, 330);
    c.ellipse({96, 40}, 10, 10, {255, 190, 90});
    return c;
}

Canvas skyline()
{
    Canvas c(256, 96);
    // A fixed start gives the same city on each run. The picture depends on the order of the
    // draws: one more call to `next` changes everything painted after it.
    uint32_t seed = 0x4b455834u;
    const auto next = [&seed](uint32_t range) {
        // Unsigned arithmetic wraps by definition. The result is taken from the high bits because
        // the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 16) % range);
    };
    for (int32_t x = 0; x < 256;) {
        const int32_t width = 18 + next(22);
        const int32_t height = 30 + next(60);
        // Braces evaluate their elements left to right, which fixes the order of these three
        // draws; plain function arguments would not.
        const Rgb wall{40 + next(20), 40 + next(15), 60 + next(25)};
        // Two columns less than the step, so a transparent gap stays between neighbours. Heights
        // run from 30 to 89, below the canvas height of 96. The last building may run past the
        // right edge and is clipped.
        c.rect(x, 96 - height, width - 2, height, wall, 260, 200);
        // Windows are 3 by 4 pixels on a 6 by 7 grid, about one in three lit. The bounds keep wall
        // visible to their right and below them.
        for (int32_t wy = 96 - height + 4; wy < 92; wy += 7)
            for (int32_t wx = x + 3; wx + 3 < x + width - 2; wx += 6)
                if (next(3) == 0) c.rect(wx, wy, 3, 4, {250, 220, 120});
        x += width;
    }
    return c;
}

Canvas street()
{
    Canvas c(256, 64);
    c.rect(0, 0, 256, 14, {120, 115, 110}, 280, 220);  // the sidewalk
    // The joints are 32 apart and 256 is a multiple of that, so their spacing holds when the plane
    // repeats side by side.
    for (int32_t x = 0; x < 256; x += 32) c.rect(x, 0, 1, 14, {80, 78, 75});
    c.rect(0, 14, 256, 3, {160, 155, 150});  // the kerb
    c.rect(0, 17, 256, 47, {52, 54, 60}, 220, 260);  // asphalt
    for (int32_t x = 8; x < 256; x += 48) c.rect(x, 40, 24, 3, {220, 210, 150});
    return c;
}

Canvas sign(bool on)
{
    Canvas c(64, 24);
    c.rect(0, 0, 64, 24, {30, 25, 40});
    // On and off differ in this colour alone, so the tubes stay in place when the sign blinks.
    const Rgb neon = on ? Rgb{255, 80, 200} : Rgb{90, 50, 80};
    c.rect(2, 2, 60, 2, neon);
    c.rect(2, 20, 60, 2, neon);
    for (int32_t letter = 0; letter < 4; ++letter) {
        // The four letters start at x 8, 21, 34 and 47; the last ends near 56, inside the frame.
        const int32_t x = 8 + letter * 13;
        c.limb({x, 7}, {x + 8, 7}, 1, neon);
        c.limb({x, 7}, {x, 16}, 1, neon);
        c.limb({x, 16}, {x + 8, 16}, 1, neon);
    }
    return c;
}

Canvas lamp()
{
    Canvas c(24, 128);
    c.rect(10, 16, 4, 112, steel, 300, 160);
    c.limb({12, 16}, {20, 8}, 2, steel);
    c.ellipse({19, 10}, 5, 3, {255, 240, 180});
    return c;
}

struct Piece {
    const char* sprite;
    Canvas canvas;
    int32_t scale;  // sprite pixels a texture pixel
};

}  // namespace

Art prop_art()
{
    const Piece pieces[] = {
        {appleSprite, apple(), 3},
        {chickenSprite, chicken(), 3},
        {batSprite, bat(), 2},
        {crateSprite, crate(), 4},
        {crateBrokenSprite, crate_broken(), 4},
        {drumSprite, drum(-1), 4},
        {drumFireSprites[0], drum(0), 4},
        {drumFireSprites[1], drum(1), 4},
        {skySprite, sky(), 32},
        {skylineSprite, skyline(), 8},
        {streetSprite, street(), 8},
        {signOnSprite, sign(true), 4},
        {signOffSprite, sign(false), 4},
        {lampSprite, lamp(), 4},
    };
    Art art;
    // Cuts the first 8 characters without checking them, so a path added to the list must begin
    // with "Sprites/". "Sprites/Props/Bat" gives "Textures/Props/Bat".
    for (const Piece& piece : pieces) {
        // "Sprites/X" draws "Textures/X".
        const std::string texture = "Textures/" + std::string(piece.sprite).substr(std::string("Sprites/").size());
        art.textures.push_back(texture_entry(texture, piece.canvas));
        // The scale turns texture pixels into sprite pixels: the bat's 64 x 12 canvas at scale 2
        // makes a sprite of 128 x 24.
        art.records.push_back(sample_stage::asset<SpriteData>(
            piece.sprite, sprite_of(texture, piece.canvas.width() * piece.scale, piece.canvas.height() * piece.scale)));
    }
    return art;
}

}  // namespace textures

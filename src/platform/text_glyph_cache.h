#pragma once
// The rasterised glyphs of GUI text, kept so that a text drawn again with
// other characters (a score moving on) composes glyph images already made
// instead of hinting and rendering each glyph once more. A glyph is keyed by
// its face, the 26.6 character height set on the face (at 72 dots per inch,
// width equal to height) and its glyph index: FreeType renders the same
// bitmap for the same three, so a kept image is the one a fresh render gives,
// byte for byte. A glyph FreeType cannot load is kept as such.
//
// Bounded: at most maxGlyphs glyphs and maxBytes bytes of coverage a thread;
// the one that would go beyond empties the cache first (the table and the
// pixels keep their room, so a full cache allocates nothing). A glyph larger
// than maxBytes is rendered each time.
//
// Coverage is one byte a pixel, rows top first. A one-bit bitmap gives 0 or
// 255 a pixel; a row never reads beyond its pitch.
//
// Each thread keeps its own glyphs (faces are shared: the text code runs on
// the main thread). The first use on a thread makes its table and reserves
// its pixels.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>

namespace platform {

struct GlyphImage {
    int32_t left = 0;  // the bitmap's left edge from the pen, in pixels
    int32_t top = 0;   // the bitmap's top edge above the baseline, in pixels
    int32_t width = 0;
    int32_t rows = 0;
    // width x rows bytes; valid until the next call on this thread.
    const uint8_t* pixels = nullptr;
};

namespace text_glyph_cache {

constexpr size_t maxGlyphs = 2048;
constexpr size_t maxBytes = size_t{1} << 20;

// The glyph `glyph` of `face`, whose size the caller set to `charHeight`
// (26.6) with FT_Set_Char_Size; rasterised (and counted in
// textEngineCounters.rasterisations) only when not kept. False when FreeType
// cannot load it.
bool glyph_image(FT_Face face, FT_F26Dot6 charHeight, FT_UInt glyph, GlyphImage& image);

// Copies the bitmap's coverage into `target` (width x rows bytes, rows top
// first whatever the pitch's sign).
void copy_coverage(const FT_Bitmap& bitmap, uint8_t* target);

}  // namespace text_glyph_cache

}  // namespace platform

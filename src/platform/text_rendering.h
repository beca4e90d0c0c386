#pragma once
// render_text_to_texture: one GUI text into a one-byte-per-pixel alpha
// texture of W x H pixels. The face of the font definition (platform/
// text_faces.h) is sized at 72 dots per inch (a point is a pixel), the
// UTF-8 text (invalid bytes read as U+FFFD) shaped in the language
// (platform/text_shaping.h) and cut into lines (platform/text_spans.h). A
// text that does not fit is shrunk (by the smaller of the width and height
// ratios; a wrapped text limited by its height by the square root of that),
// broken again at the new size, and shrunk again while it still overflows,
// so that every glyph lies inside the texture; only a text that would need
// less than a pixel a point (or more than a few steps) has its line height
// squeezed so every line fits vertically, what still overflows clipped. Lines are aligned by the
// flags; justify stretches every line but the last (and any line equal to
// it). A line's first glyph reaching left of its origin starts at column 0.
// Glyph coverage is combined with bitwise OR; glyphs come from the thread's
// kept images (platform/text_glyph_cache.h), rasterised on first use. Inline
// image markers take the width their entry's Z reserves (whatever the text
// shrinks by, as their node draws them) and write the
// image's centre (fractions of W and H) into X and Y; an entry never reached
// becomes (-1, -1, Z).
//
// Returns false, with the texture untouched, when the font cannot be opened
// (reported once per font definition). A texture of another size than
// `size` raises ArgumentException. The staging buffer, the span list and the
// glyph lists are the process's, reused and only grown.
//
// Main thread only.

#include "core/int_vec.h"
#include "core/list.h"
#include "core/vec3.h"
#include "framework/font_definition.h"
#include "framework/framework_texture.h"
#include "platform/text_flags.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// How many texts were rendered, how often texts were shaped (a text that is
// shrunk to fit is shaped twice) and glyphs rasterised since the process
// began (a glyph drawn from its kept image is not rasterised again), and
// how many glyphs lost some of their coverage beyond the texture's edges.
struct TextEngineCounters {
    int64_t renders = 0;
    int64_t shapings = 0;
    int64_t rasterisations = 0;
    int64_t clippedGlyphs = 0;
};
extern TextEngineCounters textEngineCounters;

// The same into the process's staging buffer: the W x H pixels, rows top
// first, valid until the next render; empty when the font cannot be opened.
std::span<const uint8_t> render_text(std::string_view text, const FontDefinition_s& fontDef, std::string_view language,
                                     IntVec2 size, float pointSize, TextFlagEnum flags, const List<Vec3>& imageLocations);

bool render_text_to_texture(fna::Texture2D& texture, std::string_view text, const FontDefinition_s& fontDef,
                            std::string_view language, IntVec2 size, float pointSize, TextFlagEnum flags,
                            const List<Vec3>& imageLocations);

}  // namespace platform

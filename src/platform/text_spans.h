#pragma once
// Line breaking of shaped text: the glyphs HarfBuzz produced are cut into
// lines ("spans") that fit a texture's width W. Widths are 26.6 fixed point
// (64 units a pixel) summed from the glyphs' advances; lines break after
// spaces and line feeds (which stay on the line they end, a trailing space's
// advance counted), and a line without a space is cut between glyphs, moved
// back while the kept character may not end a line or the next may not
// start one (platform/line_break_rules.h), never before the line's first
// glyph. An inline image marker ("[", a digit d below the image count, "]")
// takes trunc(W x Z x 64) of entry d and cannot be split; a marker naming an
// image the list lacks takes no room (nothing is drawn in its place). With
// the wrap flag a glyph that would make its line wider than W starts the
// next line (after the line's last space, else cut as above), so a line is
// wider than W only when a single glyph is, or by a trailing space. Without
// the wrap flag lines end only at line feeds and at the end.
//
// Clusters index the UTF-16 text; a cluster beyond it reads as 'X'.
// Main thread for the process-wide span list; the function itself keeps its
// scratch in the caller's vector and allocates nothing once it has grown.

#include "core/int_vec.h"
#include "core/list.h"
#include "core/vec3.h"
#include "platform/text_flags.h"

#include <hb.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct span_s {
    // Glyphs of the line, its line feed or trailing space included.
    int32_t length = 0;
    // Whole pixels (floored).
    int32_t width = 0;

    friend bool operator==(const span_s&, const span_s&) = default;
};

// Whether `text` holds an inline image marker for one of the `imageCount`
// images at `at`; its digit goes to `image`.
bool image_marker_at(std::u16string_view text, size_t at, int32_t imageCount, int32_t& image);
// Whether `text` holds a marker for any image ("[0]" to "[9]") at `at`.
bool any_image_marker_at(std::u16string_view text, size_t at);

// Clears `spans` and appends one span per line; maxWidth is the widest
// line's width (0 without glyphs). Only textureSize.x and the wrap flag are
// read. `imageLocations` may be a missing list.
void split_into_spans(std::u16string_view text, IntVec2 textureSize, const List<Vec3>& imageLocations, TextFlagEnum flags,
                      std::span<const hb_glyph_info_t> infos, std::span<const hb_glyph_position_t> positions,
                      std::vector<span_s>& spans, int32_t& maxWidth);

}  // namespace platform

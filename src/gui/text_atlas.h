#pragma once
// text_atlas: the shared pages the text cache keeps its rendered texts in,
// so that texts drawn one after another sample one texture and go out in
// one draw. A page is an Alpha8 texture of pageWidth x pageHeight cut into
// shelves (rows as high as the first text placed in them, or a little
// higher); a shelf hands out places left to right and takes freed ones back,
// merging neighbours. Each place holds its text with a border of one pixel
// repeating the text's edge pixels, so linear sampling anywhere inside the
// text's rectangle reads what a texture of its own with clamped addressing
// reads. A text whose place would be wider than a page or higher than
// maxPlaceHeight gets none (the cache gives it a texture of its own). A page
// whose last place is freed is disposed; `clear` disposes every page.
//
// Costs: placing and freeing walk the pages' shelves (a few per page); only
// misses of the text cache place and store. Room for a few pages, their
// shelves and each shelf's free spans is made with them, so placing and
// freeing on shelves already made allocates nothing. Main thread only.

#include "core/framework_math.h"
#include "core/int_vec.h"
#include "framework/framework_texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace text_atlas {

constexpr int32_t pageWidth = 2048;
constexpr int32_t pageHeight = 1024;
constexpr int32_t maxPlaceHeight = 256;

struct Place {
    std::shared_ptr<fna::Texture2D> page;
    fna::Rectangle text;  // the text's pixels in the page, inside its border
    int32_t shelf = 0;    // the shelf's index in its page
};

// A place for a text of `size` pixels, or none when it does not fit a page.
std::optional<Place> place(IntVec2 size);
// The text's pixels (text.Width x text.Height, rows top first) into its
// place, with the border.
void store(const Place& place, std::span<const uint8_t> pixels);
// Gives the place back; a page left empty is disposed. A place of a page
// already cleared is ignored.
void free(const Place& place);
void clear();
int32_t page_count();
// The bytes of the pages held (not disposed), one a pixel.
int64_t held_bytes();

}  // namespace text_atlas

/*
 * Keeps rendered glyph coverage in a hash table whose slots refer by offset into one shared pixel
 * buffer. A request probes for its key; a miss renders through FreeType, empties everything if the
 * glyph or byte limit would be passed, then copies the coverage in. Glyphs bigger than the whole
 * buffer bypass the table through a scratch buffer. The face must already be set to the height
 * given, because the height here is only part of the key.
 */
#include "platform/text_glyph_cache.h"

#include "platform/text_rendering.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::text_glyph_cache {

namespace {

// Open addressing at a load of at most one half.
constexpr size_t slotCount = maxGlyphs * 2;
// find wraps with a mask instead of a modulo, which works only for a power of two, here 4096.
static_assert((slotCount & (slotCount - 1)) == 0, "the slot count is a power of two");

struct Slot {
    FT_Face face = nullptr;  // none: the slot is free
    FT_F26Dot6 height = 0;
    FT_UInt glyph = 0;
    // False remembers a failed load, so it is not tried again while the slot is kept.
    bool loaded = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    size_t offset = 0;  // into the pixels
};

class GlyphCache {
public:
    // Reserving the full limit up front means the later resizes never move the pixels.
    GlyphCache() : _slots(slotCount) { _pixels.reserve(maxBytes); }

    bool image(FT_Face face, FT_F26Dot6 height, FT_UInt glyph, GlyphImage& image)
    {
        Slot* slot = find(face, height, glyph);
        if (!slot->face) {
            const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0;
            if (loaded) ++textEngineCounters.rasterisations;
            const FT_GlyphSlot rendered = face->glyph;
            const size_t bytes = loaded ? size_t{rendered->bitmap.width} * rendered->bitmap.rows : 0;
            // Leaves before the limit check, so one huge glyph does not throw out the kept ones.
            if (bytes > maxBytes) return oversized(rendered, image);
            if (_glyphs == maxGlyphs || _pixels.size() + bytes > maxBytes) {
                empty();
                // The old free slot may lie past a collision; after emptying, a lookup would stop
                // at the free home slot and miss it, so the place is found anew.
                slot = find(face, height, glyph);
            }
            ++_glyphs;
            *slot = {face, height, glyph, loaded, 0, 0, 0, 0, _pixels.size()};
            if (loaded) {
                slot->left = rendered->bitmap_left;
                slot->top = rendered->bitmap_top;
                slot->width = static_cast<int32_t>(rendered->bitmap.width);
                slot->rows = static_cast<int32_t>(rendered->bitmap.rows);
                _pixels.resize(_pixels.size() + bytes);
                copy_coverage(rendered->bitmap, _pixels.data() + slot->offset);
            }
        }
        if (!slot->loaded) return false;
        image = {slot->left, slot->top, slot->width, slot->rows, _pixels.data() + slot->offset};
        return true;
    }

private:
    // The glyph's slot, or the free slot where it goes.
    Slot* find(FT_Face face, FT_F26Dot6 height, FT_UInt glyph)
    {
        uint64_t h = reinterpret_cast<uintptr_t>(face) >> 4;
        h = (h ^ static_cast<uint64_t>(height)) * 0x9E3779B97F4A7C15ull;
        h = (h ^ glyph) * 0xC2B2AE3D27D4EB4Full;
        size_t at = static_cast<size_t>(h >> 32) & (slotCount - 1);
        // Ends because at most 2048 of the 4096 slots are taken, so a free one is met; slot 4095
        // is followed by slot 0.
        while (_slots[at].face &&
               !(_slots[at].face == face && _slots[at].height == height && _slots[at].glyph == glyph))
            at = (at + 1) & (slotCount - 1);
        return &_slots[at];
    }

    // A glyph too large to keep, from the face's slot just rendered.
    bool oversized(FT_GlyphSlot rendered, GlyphImage& image)
    {
        _large.resize(size_t{rendered->bitmap.width} * rendered->bitmap.rows);
        copy_coverage(rendered->bitmap, _large.data());
        image = {rendered->bitmap_left, rendered->bitmap_top, static_cast<int32_t>(rendered->bitmap.width),
                 static_cast<int32_t>(rendered->bitmap.rows), _large.data()};
        return true;
    }

    void empty()
    {
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _pixels.clear();
        _glyphs = 0;
    }

    std::vector<Slot> _slots;
    std::vector<uint8_t> _pixels;
    std::vector<uint8_t> _large;
    size_t _glyphs = 0;
};

GlyphCache& cache()
{
    thread_local GlyphCache glyphs;
    return glyphs;
}

}  // namespace

bool glyph_image(FT_Face face, FT_F26Dot6 charHeight, FT_UInt glyph, GlyphImage& image)
{
    return cache().image(face, charHeight, glyph, image);
}

void copy_coverage(const FT_Bitmap& bitmap, uint8_t* target)
{
    const size_t width = bitmap.width;
    const size_t rows = bitmap.rows;
    if (width == 0 || rows == 0) return;
    const size_t pitch = static_cast<size_t>(bitmap.pitch >= 0 ? bitmap.pitch : -static_cast<int64_t>(bitmap.pitch));
    for (size_t r = 0; r < rows; ++r) {
        // With a negative pitch the rows are stored bottom first: of 3 rows, output row 0 reads
        // stored row 2.
        const uint8_t* source = bitmap.buffer + (bitmap.pitch >= 0 ? r : rows - 1 - r) * pitch;
        uint8_t* row = target + r * width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // The highest bit is the leftmost pixel: x = 10 reads byte 1, shifted right by 5.
            for (size_t x = 0; x < width; ++x) row[x] = (source[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            continue;
        }
        // A width of 10 with a pitch of 8 copies 8 bytes and zeroes the other 2.
        const size_t inRow = std::min(width, pitch);
        std::memcpy(row, source, inRow);
        std::memset(row + inRow, 0, width - inRow);
    }
}

}  // namespace platform::text_glyph_cache

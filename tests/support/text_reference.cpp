/*
 * Shapes one line of text with HarfBuzz and turns the result into an 8-bit coverage image or a
 * width in pixels. Both public functions go through shaped(), which sets the size on the face and
 * copies out the glyphs and positions. The image function then loads glyphs from that same face,
 * so it depends on the size still being set there.
 */
#include "support/text_reference.h"

#include "platform/text_faces.h"
#include "platform/text_shaping.h"

#include <hb-ft.h>

namespace test_support {

namespace {

FT_Face shaped(const std::string& text, const platform::FontDefinition_s& fontDef, float points,
               platform::ShapedText& glyphs)
{
    FT_Face face = platform::face_for(fontDef);
    // FreeType takes 26.6 fixed point, 64 units a pixel. At 72 dpi a point is a pixel, so 12.5
    // points become 800 units. The size is set before the HarfBuzz font is made, which takes its
    // scale from the face.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points * 64), 72, 0);
    std::u16string utf16;
    platform::utf8_to_utf16(text, utf16);
    // HarfBuzz as it comes, a buffer and a font made for the one text.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", 2));
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(utf16.data()), static_cast<int>(utf16.size()), 0,
                        static_cast<int>(utf16.size()));
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Copied because both arrays belong to the buffer, which is destroyed below.
    glyphs.infos.assign(infos, infos + count);
    glyphs.positions.assign(positions, positions + count);
    hb_font_destroy(font);
    hb_buffer_destroy(buffer);
    return face;
}

}  // namespace

std::vector<uint8_t> reference_text_pixels(const std::string& text, const platform::FontDefinition_s& fontDef,
                                           IntVec2 size, float points)
{
    platform::ShapedText glyphs;
    FT_Face face = shaped(text, fontDef, points, glyphs);
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
    int64_t penX = 0;
    const int64_t penY = face->size->metrics.ascender;
    for (size_t g = 0; g < glyphs.infos.size(); ++g) {
        FT_Load_Glyph(face, glyphs.infos[g].codepoint, FT_LOAD_RENDER);
        const FT_GlyphSlot slot = face->glyph;
        // bitmap_left counts whole pixels and the pen 1/64 pixels: a first glyph at -2 moves the
        // pen, and so the whole line, right by 128 units.
        if (g == 0 && slot->bitmap_left < 0) penX -= int64_t{slot->bitmap_left} * 64;
        // The shift floors to whole pixels: 100 units give 1. Image rows grow downwards while
        // y_offset and bitmap_top point up, so both are subtracted.
        const int64_t x0 = ((penX + glyphs.positions[g].x_offset) >> 6) + slot->bitmap_left;
        const int64_t y0 = ((penY - glyphs.positions[g].y_offset) >> 6) - slot->bitmap_top;
        for (int64_t r = 0; r < slot->bitmap.rows; ++r)
            for (int64_t c = 0; c < slot->bitmap.width; ++c) {
                const int64_t x = x0 + c;
                const int64_t y = y0 + r;
                if (x >= 0 && y >= 0 && x < size.x && y < size.y)
                    pixels[static_cast<size_t>(y * size.x + x)] |= slot->bitmap.buffer[r * slot->bitmap.pitch + c];
            }
        penX += glyphs.positions[g].x_advance;
    }
    return pixels;
}

int32_t reference_text_width(const std::string& text, const platform::FontDefinition_s& fontDef, float points)
{
    platform::ShapedText glyphs;
    shaped(text, fontDef, points, glyphs);
    int64_t width = 0;
    for (const auto& position : glyphs.positions) width += position.x_advance;
    // Floored once, after summing: two advances of 100 units give 200 >> 6 = 3, not 1 + 1.
    return static_cast<int32_t>(width >> 6);
}

}  // namespace test_support

#include "platform/text_rendering.h"

#include "core/exceptions.h"
#include "platform/text_faces.h"
#include "platform/text_glyph_cache.h"
#include "platform/text_shaping.h"
#include "platform/text_spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace platform {

TextEngineCounters textEngineCounters;

namespace {

// Room for the glyphs and lines of a long text, made once: a score growing
// by a digit allocates nothing.
constexpr size_t glyphRoom = 256;
constexpr size_t lineRoom = 32;
// Shrinking converges within a few steps; the last size is kept after these.
constexpr int32_t maxShrinks = 8;

template <class Container>
Container with_room(size_t room)
{
    Container made;
    made.reserve(room);
    return made;
}

std::vector<uint8_t> _textBitmapBuffer;
std::vector<span_s> _spanList = with_room<std::vector<span_s>>(lineRoom);
ShapedText shaped{with_room<std::vector<hb_glyph_info_t>>(glyphRoom), with_room<std::vector<hb_glyph_position_t>>(glyphRoom)};
std::u16string utf16 = with_room<std::u16string>(glyphRoom);

// 26.6 products and quotients.
int64_t multiply(int64_t a, int64_t b)
{
    return (a * b) >> 6;
}

int64_t divide(int64_t a, int64_t b)
{
    return b == 0 ? 0 : (a * 64) / b;
}

// Sizes the face; answers the 26.6 height set, which keys its glyphs.
FT_F26Dot6 set_size(FT_Face face, float pointSize)
{
    const auto height = static_cast<FT_F26Dot6>(pointSize * 64.0f);
    FT_Set_Char_Size(face, 0, height, 72, 0);
    return height;
}

void shape(FT_Face face, std::string_view language)
{
    shape_text(face, language, utf16, shaped);
    ++textEngineCounters.shapings;
}

void split(IntVec2 size, const List<Vec3>& imageLocations, TextFlagEnum flags, int32_t& maxWidth)
{
    split_into_spans(utf16, size, imageLocations, flags, shaped.infos, shaped.positions, _spanList, maxWidth);
}

// Whether any coverage of the glyph placed at (x0, y0) falls outside the W x H buffer.
bool loses_coverage(const GlyphImage& glyph, int64_t x0, int64_t y0, int32_t W, int32_t H)
{
    if (x0 >= 0 && y0 >= 0 && x0 + glyph.width <= W && y0 + glyph.rows <= H) return false;
    for (int64_t r = 0; r < glyph.rows; ++r)
        for (int64_t x = 0; x < glyph.width; ++x)
            if (glyph.pixels[r * glyph.width + x] != 0 && (x0 + x < 0 || x0 + x >= W || y0 + r < 0 || y0 + r >= H))
                return true;
    return false;
}

// ORs the glyph's coverage into the buffer at (x0, y0), dropping what lies outside.
void combine(const GlyphImage& glyph, int64_t x0, int64_t y0, int32_t W, int32_t H)
{
    if (loses_coverage(glyph, x0, y0, W, H)) ++textEngineCounters.clippedGlyphs;
    const int64_t rows = glyph.rows;
    const int64_t width = glyph.width;
    const int64_t firstColumn = std::max<int64_t>(0, -x0);
    const int64_t endColumn = std::min<int64_t>(width, W - x0);
    if (firstColumn >= endColumn) return;
    for (int64_t r = std::max<int64_t>(0, -y0); r < rows && y0 + r < H; ++r) {
        const uint8_t* source = glyph.pixels + r * width;
        uint8_t* target = _textBitmapBuffer.data() + (y0 + r) * W + x0;
        for (int64_t x = firstColumn; x < endColumn; ++x) target[x] |= source[x];
    }
}

}  // namespace

std::span<const uint8_t> render_text(std::string_view text, const FontDefinition_s& fontDef, std::string_view language,
                                     IntVec2 size, float pointSize, TextFlagEnum flags, const List<Vec3>& imageLocations)
{
    const int32_t W = size.x;
    const int32_t H = size.y;
    const size_t pixels = static_cast<size_t>(W) * static_cast<size_t>(H);
    if (_textBitmapBuffer.size() < pixels) _textBitmapBuffer.resize(pixels);
    std::memset(_textBitmapBuffer.data(), 0, pixels);

    const FT_Face face = face_for(fontDef);
    if (!face) return {};
    utf8_to_utf16(text, utf16);

    FT_F26Dot6 charHeight = set_size(face, pointSize);
    FT_Size_Metrics metrics = face->size->metrics;
    shape(face, language);
    int32_t maxWidth = 0;
    split(size, imageLocations, flags, maxWidth);
    int64_t lines = static_cast<int64_t>(_spanList.size());

    // Shrink until the text fits: first by the smaller of the ratios (the
    // square root of the height's for a wrapped text, which breaks into
    // fewer lines as it shrinks), then again by what still overflows. The
    // lines are broken again at each size, so their widths are the widths
    // drawn.
    const bool wrap = has_text_flag(flags, TextFlagEnum::wrap);
    float u = 1.0f;
    for (int32_t attempt = 0; attempt < maxShrinks; ++attempt) {
        const float textHeight = static_cast<float>(multiply(lines * 64, metrics.height)) / 64.0f;
        const float hr = textHeight > 0 ? static_cast<float>(H) / textHeight : std::numeric_limits<float>::infinity();
        const float wr =
            maxWidth > 0 ? static_cast<float>(W) / static_cast<float>(maxWidth) : std::numeric_limits<float>::infinity();
        float step = std::min({hr, wr, 1.0f});
        if (step >= 1.0f) break;
        if (wrap && wr > hr) step = static_cast<float>(std::sqrt(static_cast<double>(step)));
        if (static_cast<FT_F26Dot6>(pointSize * u * step * 64.0f) < 64) break;  // below a pixel: squeezed as it is
        u *= step;
        charHeight = set_size(face, pointSize * u);
        metrics = face->size->metrics;
        shape(face, language);
        split(size, imageLocations, flags, maxWidth);
        lines = static_cast<int64_t>(_spanList.size());
    }

    int64_t lineHeight = metrics.height;
    if (multiply(lineHeight, lines * 64) > int64_t{H} * 64) lineHeight = divide(int64_t{H} * 64, lines * 64);
    int64_t penY = metrics.ascender;
    const int64_t spare = int64_t{H} * 64 - multiply(lineHeight, lines * 64);
    if (has_text_flag(flags, TextFlagEnum::bottom))
        penY += spare;
    else if (has_text_flag(flags, TextFlagEnum::middle))
        penY += divide(spare, 128);

    const int32_t imageCount = imageLocations.is_null() ? 0 : imageLocations.Count();
    const size_t glyphCount = shaped.infos.size();
    size_t g = 0;
    for (const span_s& span : _spanList) {
        int64_t startX = 0;
        if (has_text_flag(flags, TextFlagEnum::right))
            startX = W - span.width;
        else if (has_text_flag(flags, TextFlagEnum::center))
            startX = (W - span.width) / 2;
        int64_t penX = startX * 64;
        const bool stretch = has_text_flag(flags, TextFlagEnum::justify) && span != _spanList.back() && span.width > 0;
        const float e = stretch ? static_cast<float>(W) / static_cast<float>(span.width) : 1.0f;
        const int64_t advanceScale = static_cast<int64_t>(e * 64.0f);
        for (int32_t j = 0; j < span.length && g < glyphCount; ++j, ++g) {
            const hb_glyph_info_t& info = shaped.infos[g];
            const hb_glyph_position_t& position = shaped.positions[g];
            const char16_t ch = info.cluster < utf16.size() ? utf16[info.cluster] : u'X';
            if (info.codepoint == 0 && ch == u'\n') continue;
            int32_t image = 0;
            if (image_marker_at(utf16, info.cluster, imageCount, image)) {
                Vec3 location = imageLocations[image];
                // The image keeps its width when the text shrinks: the line
                // was measured with it so, and its node draws it so wide; a
                // narrower place would lay the words over it.
                const float iw = static_cast<float>(W) * location.z * e;
                location.x = (static_cast<float>(penX) / 64.0f + iw / 2.0f) / static_cast<float>(W);
                location.y = (static_cast<float>(penY) / 64.0f -
                              static_cast<float>(metrics.ascender + metrics.descender) / 64.0f * 0.5f) /
                             static_cast<float>(H);
                imageLocations[image] = location;
                penX += static_cast<int64_t>(iw * 64.0f);
                j += 2;
                g += 2;
                continue;
            }
            if (any_image_marker_at(utf16, info.cluster)) {  // an image the list lacks draws nothing
                j += 2;
                g += 2;
                continue;
            }
            GlyphImage glyph;
            if (text_glyph_cache::glyph_image(face, charHeight, info.codepoint, glyph)) {
                if (j == 0 && glyph.left < 0) penX -= int64_t{glyph.left} * 64;
                if (glyph.width > 0 && glyph.rows > 0)
                    combine(glyph, ((penX + position.x_offset) >> 6) + glyph.left,
                            ((penY - position.y_offset) >> 6) - glyph.top, W, H);
            }
            penX += (int64_t{position.x_advance} * advanceScale) >> 6;
            penY -= position.y_advance;
        }
        penY += lineHeight;
    }

    for (int32_t i = 0; i < imageCount; ++i) {
        const Vec3 location = imageLocations[i];
        if (location.x == 0.0f && location.y == 0.0f) imageLocations[i] = Vec3(-1.0f, -1.0f, location.z);
    }
    ++textEngineCounters.renders;
    return {_textBitmapBuffer.data(), pixels};
}

bool render_text_to_texture(fna::Texture2D& texture, std::string_view text, const FontDefinition_s& fontDef,
                            std::string_view language, IntVec2 size, float pointSize, TextFlagEnum flags,
                            const List<Vec3>& imageLocations)
{
    if (texture.Width() != size.x || texture.Height() != size.y)
        throw ArgumentException("The texture's size differs from the text's size.", "texture");
    const std::span<const uint8_t> pixels = render_text(text, fontDef, language, size, pointSize, flags, imageLocations);
    if (pixels.empty()) return false;
    texture.SetData(0, pixels);
    return true;
}

}  // namespace platform

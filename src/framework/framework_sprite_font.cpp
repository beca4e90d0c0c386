/*
 * Maps characters to glyph indices, measures text and decodes UTF-8. The constructor builds a list
 * of character and glyph index pairs sorted by character, and glyph_index searches it by
 * bisection. MeasureString takes code points one at a time from next_code_point, resolves them
 * through glyph_index and adds up their kerning and spacing.
 */
#include "framework/framework_sprite_font.h"

#include "core/exceptions.h"

#include <algorithm>

namespace fna {

SpriteFont::SpriteFont(std::shared_ptr<Texture2D> texture, std::vector<Rectangle> glyphBounds, std::vector<Rectangle> cropping,
                       std::vector<char32_t> characters, int32_t lineSpacing, float spacing, std::vector<Vector3> kerning,
                       std::optional<char32_t> defaultCharacter)
    : _texture(std::move(texture)),
      _glyphBounds(std::move(glyphBounds)),
      _cropping(std::move(cropping)),
      _characters(std::move(characters)),
      _kerning(std::move(kerning)),
      _lineSpacing(lineSpacing),
      _spacing(spacing),
      _defaultCharacter(defaultCharacter)
{
    // The checks read the members because the parameters have already been moved from.
    if (!_texture) throw ArgumentNullException("texture");
    const size_t count = _characters.size();
    if (_glyphBounds.size() != count || _cropping.size() != count || _kerning.size() != count)
        throw ArgumentException("A sprite font needs one glyph, cropping and kerning entry per character.");
    _indexByCharacter.reserve(count);
    for (size_t i = 0; i < count; ++i) _indexByCharacter.emplace_back(_characters[i], static_cast<int32_t>(i));
    // The first glyph of a character listed twice wins.
    std::stable_sort(_indexByCharacter.begin(), _indexByCharacter.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

namespace {

int32_t find_index(const std::vector<std::pair<char32_t, int32_t>>& sorted, char32_t character)
{
    // lower_bound lands on the first of equal entries, which after the stable sort is the lowest
    // glyph index.
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), character,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    return found != sorted.end() && found->first == character ? found->second : -1;
}

}  // namespace

int32_t SpriteFont::glyph_index(char32_t character) const
{
    int32_t index = find_index(_indexByCharacter, character);
    // The constructor does not check that the default character has a glyph, so a default the font
    // lacks surfaces here as the exception.
    if (index < 0 && _defaultCharacter) index = find_index(_indexByCharacter, *_defaultCharacter);
    if (index < 0) throw ArgumentException("Text contains characters that cannot be resolved by this SpriteFont.", "text");
    return index;
}

Vector2 SpriteFont::MeasureString(std::string_view text) const
{
    float widest = 0;
    Vector2 offset;
    float lineHeight = static_cast<float>(_lineSpacing);
    bool firstInLine = true;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        if (c == U'\r') continue;
        if (c == U'\n') {
            widest = std::max(widest, offset.X);
            offset.X = 0;
            // A finished line counts for the line spacing alone; a taller glyph raises the height
            // of the last line only. With spacing 20 and a cropping height of 24 on the second of
            // two lines, the result is 20 + 24 = 44.
            offset.Y += static_cast<float>(_lineSpacing);
            lineHeight = static_cast<float>(_lineSpacing);
            firstInLine = true;
            continue;
        }
        const size_t glyph = static_cast<size_t>(glyph_index(c));
        const Vector3 kerning = _kerning[glyph];
        if (firstInLine) {
            // A negative left bearing is dropped at the start of a line. With spacing 1, kernings
            // (-1, 8, 1) and (1, 8, 1) give 0 + 9 = 9, then 9 + 2 + 9 = 20.
            offset.X = std::max(kerning.X, 0.0f);
            firstInLine = false;
        } else {
            offset.X += _spacing + kerning.X;
        }
        offset.X += kerning.Y + kerning.Z;
        lineHeight = std::max(lineHeight, static_cast<float>(_cropping[glyph].Height));
    }
    if (text.empty()) return {};
    return {std::max(widest, offset.X), offset.Y + lineHeight};
}

char32_t next_code_point(std::string_view text, size_t& offset)
{
    // The offset must be below the text's size. Each path advances it by at least one byte, which
    // ends the caller's loop.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(offset);
    int32_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++offset;
        return U'\uFFFD';
    }
    // A sequence cut off by the end of the text is caught before its missing bytes are read.
    if (offset + static_cast<size_t>(length) > text.size()) {
        ++offset;
        return U'\uFFFD';
    }
    for (int32_t i = 1; i < length; ++i) {
        const uint8_t next = byte(offset + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, to refuse overlong forms: C0 80 decodes to 0, below 0x80. After
    // a refusal only the lead byte is skipped, so the bytes behind it are decoded afresh.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++offset;
        return U'\uFFFD';
    }
    offset += static_cast<size_t>(length);
    return value;
}

}  // namespace fna

#pragma once
// A bitmap font of our framework layer: one texture holding every glyph, and
// per character (in the character map's order) the glyph's rectangle in the
// texture, its cropping (offset and cell size when drawn) and its kerning
// (left bearing, width, right bearing as X, Y, Z), plus the line spacing, the
// extra spacing between characters and the character drawn for one the font
// lacks. Characters are Unicode code points.
//
// The four per-character lists have one entry per character; the constructor
// raises ArgumentException when they differ in length or when the texture is
// missing. The font shares its texture; disposing the texture is the owner's
// (the content manager hands it to the disposable-recording callable).
//
// Characters a font lacks are drawn and measured as its default character;
// without one, text holding such a character raises ArgumentException.
// Text is UTF-8; bytes that are no valid UTF-8 read as U+FFFD.
//
// Cost: plain data, built once per font load (plus a sorted index of the
// characters for look-ups in O(log n)). Threads: main thread.

#include "core/framework_math.h"
#include "framework/framework_texture.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace fna {

class SpriteFont {
public:
    SpriteFont(std::shared_ptr<Texture2D> texture, std::vector<Rectangle> glyphBounds, std::vector<Rectangle> cropping,
               std::vector<char32_t> characters, int32_t lineSpacing, float spacing, std::vector<Vector3> kerning,
               std::optional<char32_t> defaultCharacter);

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    const std::vector<Rectangle>& GlyphBounds() const { return _glyphBounds; }
    const std::vector<Rectangle>& Cropping() const { return _cropping; }
    const std::vector<char32_t>& Characters() const { return _characters; }
    const std::vector<Vector3>& Kerning() const { return _kerning; }
    int32_t LineSpacing() const { return _lineSpacing; }
    float Spacing() const { return _spacing; }
    std::optional<char32_t> DefaultCharacter() const { return _defaultCharacter; }

    // The index of the character's glyph, falling back to the default
    // character; ArgumentException when neither is in the font.
    int32_t glyph_index(char32_t character) const;
    // Width of the widest line and height of all lines, in texture pixels.
    Vector2 MeasureString(std::string_view text) const;

private:
    std::shared_ptr<Texture2D> _texture;
    std::vector<Rectangle> _glyphBounds;
    std::vector<Rectangle> _cropping;
    std::vector<char32_t> _characters;
    std::vector<Vector3> _kerning;
    int32_t _lineSpacing;
    float _spacing;
    std::optional<char32_t> _defaultCharacter;
    std::vector<std::pair<char32_t, int32_t>> _indexByCharacter;  // sorted by character
};

// The next code point of UTF-8 text from `offset` on (advanced past it);
// U+FFFD for a byte that starts no valid sequence.
char32_t next_code_point(std::string_view text, size_t& offset);

}  // namespace fna

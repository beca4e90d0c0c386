/*
 * Builds a sprite font by taking over the texture reference and the per-character tables, then
 * rejecting the whole object if they do not fit together.
 */
#include "platform/framework_sprite_font.h"

#include "core/exceptions.h"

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
    // Tests the member, because the parameter was moved from and is empty by now.
    if (!_texture) throw ArgumentNullException("texture");
    const size_t count = _characters.size();
    // The tables run parallel to the characters, so a shorter one would leave some character
    // without its entry.
    if (_glyphBounds.size() != count || _cropping.size() != count || _kerning.size() != count)
        throw ArgumentException("A sprite font needs one glyph, cropping and kerning entry per character.");
}

}  // namespace fna

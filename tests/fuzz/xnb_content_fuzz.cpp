// libFuzzer target of the framework content-file (".xnb") reader: every
// input is read as a texture, an effect and a sprite font, as the content
// manager reads a file of the data folder. Each read ends with its object or
// with a reading error (a malformed file is reported as a plain Exception
// naming the asset). A texture or a font that reads is written again by the
// content file writer and must read back the same; an effect keeps its code as it
// was in the file.

#include "content_round_trip.h"

#include <bit>
#include <cstring>

namespace {

constexpr const char* assetName = "fuzzed";
constexpr const char* malformed = "Error loading \"fuzzed\". ";

bool same_bits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool same_kerning(const std::vector<fna::Vector3>& a, const std::vector<fna::Vector3>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const fna::Vector3& x, const fna::Vector3& y) {
        return same_bits(x.X, y.X) && same_bits(x.Y, y.Y) && same_bits(x.Z, y.Z);
    });
}

void check_font_round_trip(const fna::SpriteFont& font)
{
    fna::SpriteFontContent content;
    content.textureWidth = font.Texture()->Width();
    content.textureHeight = font.Texture()->Height();
    content.glyphs = font.GlyphBounds();
    content.cropping = font.Cropping();
    content.characters = font.Characters();
    content.lineSpacing = font.LineSpacing();
    content.spacing = font.Spacing();
    content.kerning = font.Kerning();
    content.defaultCharacter = font.DefaultCharacter();
    const auto again = fuzz::read_content<fna::SpriteFont>(fna::sprite_font_content_file(content), "round trip");
    fuzz::check(again->GlyphBounds() == font.GlyphBounds() && again->Cropping() == font.Cropping() &&
                    again->Characters() == font.Characters() && again->LineSpacing() == font.LineSpacing() &&
                    same_bits(again->Spacing(), font.Spacing()) && same_kerning(again->Kerning(), font.Kerning()) &&
                    again->DefaultCharacter() == font.DefaultCharacter(),
                "a sprite font changed when written and read again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    std::shared_ptr<fna::Texture2D> texture;
    if (fuzz::read_or_refuse([&] { texture = fuzz::read_content<fna::Texture2D>(file, assetName); }, malformed))
        fuzz::check_texture_round_trip(*texture);
    std::shared_ptr<fna::Effect> effect;
    if (fuzz::read_or_refuse([&] { effect = fuzz::read_content<fna::Effect>(file, assetName); }, malformed)) {
        const Array<uint8_t>& code = effect->effect_code();
        fuzz::check(std::search(file.begin(), file.end(), code.begin(), code.end()) != file.end(),
                    "an effect's code is not the file's");
    }
    std::shared_ptr<fna::SpriteFont> font;
    if (fuzz::read_or_refuse([&] { font = fuzz::read_content<fna::SpriteFont>(file, assetName); }, malformed))
        check_font_round_trip(*font);
    return 0;
}

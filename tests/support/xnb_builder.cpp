#include "support/xnb_builder.h"

#include <cstring>

namespace test_support {

namespace {

const std::string frameworkAssembly = ", Microsoft.Xna.Framework, Version=4.0.0.0, Culture=neutral, PublicKeyToken=842cf8be1d50b4aa";
const std::string graphicsAssembly =
    ", Microsoft.Xna.Framework.Graphics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=842cf8be1d50b4aa";
const std::string corlib = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string list_reader(const std::string& elementType, const std::string& elementAssembly)
{
    return "Microsoft.Xna.Framework.Content.ListReader`1[[" + elementType + elementAssembly + "]]";
}

}  // namespace

const std::string texture2DReaderName = "Microsoft.Xna.Framework.Content.Texture2DReader" + graphicsAssembly;
const std::string effectReaderName = "Microsoft.Xna.Framework.Content.EffectReader" + graphicsAssembly;
const std::string spriteFontReaderName = "Microsoft.Xna.Framework.Content.SpriteFontReader" + graphicsAssembly;
const std::string rectangleListReaderName = list_reader("Microsoft.Xna.Framework.Rectangle", frameworkAssembly);
const std::string charListReaderName = list_reader("System.Char", corlib);
const std::string vector3ListReaderName = list_reader("Microsoft.Xna.Framework.Vector3", frameworkAssembly);

std::vector<uint8_t> xnb_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& content,
                              const XnbHeader& header)
{
    BinaryWriter body;
    body.seven_bit(static_cast<uint32_t>(readerNames.size()));
    for (const auto& name : readerNames) body.string(name).int32(0);
    body.seven_bit(header.sharedResourceCount).raw(content);

    BinaryWriter file;
    file.byte('X').byte('N').byte('B').byte(header.platform).byte(header.version).byte(header.flags);
    file.uint32(header.declaredSize.value_or(static_cast<uint32_t>(10 + body.bytes.size())));
    return file.raw(body.bytes).bytes;
}

std::vector<uint8_t> texture_data(fna::SurfaceFormat format, int32_t width, int32_t height,
                                  const std::vector<std::vector<uint8_t>>& levels)
{
    BinaryWriter w;
    w.int32(static_cast<int32_t>(format)).int32(width).int32(height).int32(static_cast<int32_t>(levels.size()));
    for (const auto& level : levels) w.uint32(static_cast<uint32_t>(level.size())).raw(level);
    return w.bytes;
}

std::vector<uint8_t> level_pattern(fna::SurfaceFormat format, int32_t width, int32_t height, uint8_t seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(fna::surface_level_byte_count(format, width, height)));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return bytes;
}

std::vector<uint8_t> texture_xnb(fna::SurfaceFormat format, int32_t width, int32_t height,
                                 const std::vector<std::vector<uint8_t>>& levels)
{
    BinaryWriter content;
    content.seven_bit(1).raw(texture_data(format, width, height, levels));
    return xnb_file({texture2DReaderName}, content.bytes);
}

std::vector<uint8_t> effect_xnb(const std::vector<uint8_t>& effectCode)
{
    BinaryWriter content;
    content.seven_bit(1).uint32(static_cast<uint32_t>(effectCode.size())).raw(effectCode);
    return xnb_file({effectReaderName}, content.bytes);
}

SpriteFontContent sample_sprite_font()
{
    SpriteFontContent font;
    font.glyphs = {{0, 0, 2, 4}, {2, 0, 2, 4}};
    font.cropping = {{0, 1, 2, 5}, {0, 0, 3, 5}};
    font.characters = {U'A', U'\u00E9'};
    font.lineSpacing = 6;
    font.spacing = 1.5f;
    font.kerning = {{0, 2, 1}, {0.5f, 2, 0}};
    font.defaultCharacter = U'A';
    return font;
}

std::vector<uint8_t> sprite_font_xnb(const SpriteFontContent& font)
{
    // Reader indices, 1-based, in the order of the list below.
    const std::vector<std::string> readers = {spriteFontReaderName, texture2DReaderName, rectangleListReaderName,
                                              charListReaderName, vector3ListReaderName};
    BinaryWriter w;
    w.seven_bit(1);
    w.seven_bit(2).raw(texture_data(fna::SurfaceFormat::Color, font.textureWidth, font.textureHeight,
                                    {level_pattern(fna::SurfaceFormat::Color, font.textureWidth, font.textureHeight, 1)}));
    for (const auto* rectangles : {&font.glyphs, &font.cropping}) {
        w.seven_bit(3).int32(static_cast<int32_t>(rectangles->size()));
        for (const auto& r : *rectangles) w.int32(r.X).int32(r.Y).int32(r.Width).int32(r.Height);
    }
    w.seven_bit(4).int32(static_cast<int32_t>(font.characters.size()));
    for (char32_t c : font.characters) w.utf8_char(c);
    w.int32(font.lineSpacing).single(font.spacing);
    w.seven_bit(5).int32(static_cast<int32_t>(font.kerning.size()));
    for (const auto& k : font.kerning) w.single(k.X).single(k.Y).single(k.Z);
    w.boolean(font.defaultCharacter.has_value());
    if (font.defaultCharacter) w.utf8_char(*font.defaultCharacter);
    return xnb_file(readers, w.bytes);
}

Array<uint8_t> to_array(const std::vector<uint8_t>& bytes)
{
    return Array<uint8_t>::from(bytes);
}

std::shared_ptr<MemoryStream> memory_stream(const std::vector<uint8_t>& bytes)
{
    return std::make_shared<MemoryStream>(to_array(bytes));
}

}  // namespace test_support

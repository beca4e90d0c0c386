/*
 * Builds content files in memory in the layout content_reader.cpp reads. Each file builder writes
 * a primary object, starting with its 1-based reader index, and passes it with the matching reader
 * names to content_file, which adds the header and the reader list. The order of the names decides
 * which index means which reader, so both must change together. Sizes and list lengths are written
 * as given, without checks.
 */
#include "framework/content_writer.h"

#include "core/binary_writer.h"

namespace fna {

namespace {

// Constants in one file are initialised from top to bottom, so these assembly suffixes must stay
// above the reader names built from them.
const std::string frameworkAssembly = ", Microsoft.Xna.Framework, Version=4.0.0.0, Culture=neutral, PublicKeyToken=842cf8be1d50b4aa";
const std::string graphicsAssembly =
    ", Microsoft.Xna.Framework.Graphics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=842cf8be1d50b4aa";
const std::string corlib = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The assembly text begins with a comma, which ends the element's name: kind_of_reader cuts
// "[[System.Char, mscorlib, ..." there to recover "System.Char".
std::string list_reader(const std::string& elementType, const std::string& elementAssembly)
{
    return "Microsoft.Xna.Framework.Content.ListReader`1[[" + elementType + elementAssembly + "]]";
}

// The header's fixed part: magic, platform, version, flags, then the UInt32 size.
constexpr uint32_t headerSize = 10;

}  // namespace

const std::string texture2DReaderName = "Microsoft.Xna.Framework.Content.Texture2DReader" + graphicsAssembly;
const std::string effectReaderName = "Microsoft.Xna.Framework.Content.EffectReader" + graphicsAssembly;
const std::string spriteFontReaderName = "Microsoft.Xna.Framework.Content.SpriteFontReader" + graphicsAssembly;
const std::string rectangleListReaderName = list_reader("Microsoft.Xna.Framework.Rectangle", frameworkAssembly);
const std::string charListReaderName = list_reader("System.Char", corlib);
const std::string vector3ListReaderName = list_reader("Microsoft.Xna.Framework.Vector3", frameworkAssembly);

std::vector<uint8_t> content_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& primaryObject)
{
    // The body is built first because the header, which precedes it, holds the total size: a body
    // of 190 bytes gives 200.
    BinaryWriter body;
    body.seven_bit(static_cast<uint32_t>(readerNames.size()));
    for (const std::string& name : readerNames) body.string(name).int32(0);
    // The 0 is the shared resource count; read_header refuses any other value.
    body.seven_bit(0).raw(primaryObject);

    BinaryWriter file;
    file.byte('X').byte('N').byte('B').byte('w').byte(5).byte(0);
    file.uint32(static_cast<uint32_t>(headerSize + body.bytes.size()));
    return file.raw(body.bytes).bytes;
}

// Leaves out the reader index so that the same data can stand alone under index 1 or inside a font
// under index 2. Each level must have the byte count its format and size call for, or read_texture
// refuses the file.
std::vector<uint8_t> texture_data(SurfaceFormat format, int32_t width, int32_t height,
                                  const std::vector<std::vector<uint8_t>>& levels)
{
    BinaryWriter w;
    w.int32(static_cast<int32_t>(format)).int32(width).int32(height).int32(static_cast<int32_t>(levels.size()));
    for (const auto& level : levels) w.uint32(static_cast<uint32_t>(level.size())).raw(level);
    return w.bytes;
}

std::vector<uint8_t> texture_content_file(SurfaceFormat format, int32_t width, int32_t height,
                                          const std::vector<std::vector<uint8_t>>& levels)
{
    BinaryWriter object;
    object.seven_bit(1).raw(texture_data(format, width, height, levels));
    return content_file({texture2DReaderName}, object.bytes);
}

std::vector<uint8_t> effect_content_file(const std::vector<uint8_t>& effectCode)
{
    BinaryWriter object;
    object.seven_bit(1).uint32(static_cast<uint32_t>(effectCode.size())).raw(effectCode);
    return content_file({effectReaderName}, object.bytes);
}

// The glyph, cropping, character and kerning lists must have the same length, or read_sprite_font
// refuses the result.
std::vector<uint8_t> sprite_font_content_file(const SpriteFontContent& font)
{
    // Reader indices, 1-based, in the order of this list.
    const std::vector<std::string> readers = {spriteFontReaderName, texture2DReaderName, rectangleListReaderName,
                                              charListReaderName, vector3ListReaderName};
    // Without pixels a zero-filled level of the exact size is written, so the texture still passes
    // the reader's byte count check.
    const std::vector<uint8_t> pixels =
        font.texturePixels.empty()
            ? std::vector<uint8_t>(static_cast<size_t>(surface_level_byte_count(SurfaceFormat::Color, font.textureWidth, font.textureHeight)))
            : font.texturePixels;
    BinaryWriter w;
    w.seven_bit(1);
    w.seven_bit(2).raw(texture_data(SurfaceFormat::Color, font.textureWidth, font.textureHeight, {pixels}));
    // Glyphs come first, then cropping; both use reader 3, so only their order tells them apart.
    for (const auto* rectangles : {&font.glyphs, &font.cropping}) {
        w.seven_bit(3).int32(static_cast<int32_t>(rectangles->size()));
        for (const Rectangle& r : *rectangles) w.int32(r.X).int32(r.Y).int32(r.Width).int32(r.Height);
    }
    w.seven_bit(4).int32(static_cast<int32_t>(font.characters.size()));
    for (char32_t c : font.characters) w.utf8_char(c);
    w.int32(font.lineSpacing).single(font.spacing);
    w.seven_bit(5).int32(static_cast<int32_t>(font.kerning.size()));
    for (const Vector3& k : font.kerning) w.single(k.X).single(k.Y).single(k.Z);
    // The flag is always written, the character only when there is one, matching the conditional
    // read in read_sprite_font.
    w.boolean(font.defaultCharacter.has_value());
    if (font.defaultCharacter) w.utf8_char(*font.defaultCharacter);
    return content_file(readers, w.bytes);
}

}  // namespace fna

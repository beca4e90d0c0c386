/*
 * Parses a content file into a texture, an effect or a sprite font. The parsing entry points go
 * through read_primary, which builds one XnbReader, has it check the header and the primary
 * object's kind, then runs the method for that kind. All bytes come through that reader's
 * ContentPrimitiveReader, so its methods must run in file order and cannot go back. Counts and
 * sizes are checked before the data they describe is read. Textures, whether alone or inside a
 * font, are created by make_texture from fully parsed content.
 */
#include "framework/content_reader.h"

#include "framework/content_primitive_reader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fna {

namespace {

constexpr uint8_t supportedVersion = 5;
// Either bit alone is enough for read_header to refuse the file.
constexpr uint8_t compressedFlags = 0x80 | 0x40;
constexpr int32_t headerSize = 10;  // magic, platform, version, flags, file size

// The type readers this layer knows; every other reader may be listed but not used.
enum class ReaderKind { Other, Texture2D, Effect, SpriteFont, ListOfRectangle, ListOfChar, ListOfVector3 };

// One entry of the file's reader list. The name is kept beside the kind so that a mismatch can be
// reported with what the file really says.
struct TypeReader {
    std::string name;
    ReaderKind kind = ReaderKind::Other;
};

// A reader name is assembly-qualified ("Namespace.Type, Assembly, Version=...");
// generic readers name their argument in double brackets. Only the type names count.
ReaderKind kind_of_reader(const std::string& name)
{
    // Cuts at the first comma or bracket, so a generic name keeps its arity mark and loses its
    // arguments; a name with neither is taken whole.
    const std::string base = name.substr(0, name.find_first_of(",["));
    const std::string prefix = "Microsoft.Xna.Framework.Content.";
    if (base == prefix + "Texture2DReader") return ReaderKind::Texture2D;
    if (base == prefix + "EffectReader") return ReaderKind::Effect;
    if (base == prefix + "SpriteFontReader") return ReaderKind::SpriteFont;
    // The compare starts at most at the end of the name, where it finds no match instead of
    // throwing.
    if (base == prefix + "ListReader`1" && name.compare(base.size(), 2, "[[") == 0) {
        const size_t start = base.size() + 2;
        // For "[[System.Char, mscorlib, ...]]" this takes "System.Char". If no comma or bracket
        // follows, npos - start still exceeds what is left, so the rest of the name is taken.
        const std::string element = name.substr(start, name.find_first_of(",]", start) - start);
        if (element == "Microsoft.Xna.Framework.Rectangle") return ReaderKind::ListOfRectangle;
        if (element == "System.Char") return ReaderKind::ListOfChar;
        if (element == "Microsoft.Xna.Framework.Vector3") return ReaderKind::ListOfVector3;
    }
    return ReaderKind::Other;
}

const char* name_of(ReaderKind kind)
{
    switch (kind) {
    case ReaderKind::Texture2D: return "Texture2D";
    case ReaderKind::Effect: return "Effect";
    case ReaderKind::SpriteFont: return "SpriteFont";
    case ReaderKind::ListOfRectangle: return "List<Rectangle>";
    case ReaderKind::ListOfChar: return "List<Char>";
    case ReaderKind::ListOfVector3: return "List<Vector3>";
    case ReaderKind::Other: break;
    }
    return "object";
}

// Reads one file, once: read_up_to_primary must come first, since it fills _readers and sets the
// budget, and then the one read method that matches the kind it was given.
class XnbReader {
public:
    XnbReader(Stream& stream, const std::string& assetName) : _in(stream, assetName), _assetName(assetName) {}

    // The header, the type readers and the primary object's reader, which
    // must be of the expected kind.
    void read_up_to_primary(ReaderKind expected);

    TextureContent read_texture();
    std::shared_ptr<Effect> read_effect(GraphicsDevice& device, const RecordDisposableAction& record);
    std::shared_ptr<SpriteFont> read_sprite_font(GraphicsDevice& device, const RecordDisposableAction& record);

private:
    void read_header();
    // The reader of the next object; false for a null object.
    bool read_object_header(ReaderKind expected);
    template <class T, class ReadElement>
    std::vector<T> read_list(ReaderKind kind, int64_t elementSize, ReadElement readElement);
    fna::Rectangle read_rectangle();

    ContentPrimitiveReader _in;
    // A reference, so the caller's string must outlive this reader; _in keeps a string of its own.
    const std::string& _assetName;
    // In file order with unknown readers included, because objects refer to their reader by its
    // position here.
    std::vector<TypeReader> _readers;
};

// An empty callable is allowed and skipped; calling an empty std::function would throw.
void record(const RecordDisposableAction& action, IDisposable& resource)
{
    if (action) action(resource);
}

void XnbReader::read_header()
{
    if (_in.read_byte() != 'X' || _in.read_byte() != 'N' || _in.read_byte() != 'B')
        _in.fail_malformed("The file is not a framework content file.");
    _in.read_byte();  // target platform: the content is the same on every platform we read
    const uint8_t version = _in.read_byte();
    if (version != supportedVersion)
        _in.fail_not_supported("Content format version " + std::to_string(version) + " is not supported.");
    const uint8_t flags = _in.read_byte();
    if ((flags & compressedFlags) != 0) _in.fail_not_supported("Compressed content files are not supported.");
    const uint32_t fileSize = _in.read_uint32();
    if (fileSize < static_cast<uint32_t>(headerSize)) _in.fail_malformed("The file size in the header is too small.");
    // Exactly ten bytes have been read by now (3 + 1 + 1 + 1 + 4), so a declared size of 200
    // leaves 190 for everything after the header.
    _in.set_budget(int64_t{fileSize} - headerSize);

    const int32_t readerCount = _in.read_7bit_encoded_count("type reader");
    // Nothing is reserved from readerCount. An entry takes at least five bytes, one for the name's
    // length and four for the version, so an inflated count soon runs out of budget.
    for (int32_t i = 0; i < readerCount; ++i) {
        TypeReader reader;
        reader.name = _in.read_string();
        reader.kind = kind_of_reader(reader.name);
        _in.read_int32();  // reader version: every known reader has one layout
        _readers.push_back(std::move(reader));
    }
    if (_in.read_7bit_encoded_count("shared resource") != 0)
        _in.fail_not_supported("Content files with shared resources are not supported.");
}

void XnbReader::read_up_to_primary(ReaderKind expected)
{
    read_header();
    if (!read_object_header(expected)) _in.fail_malformed("The content file holds no object.");
}

// Reads only the index, leaving the stream at the object's own data. Index 1 means _readers[0]; 0
// is a null object, and whether that is an error is left to the caller.
bool XnbReader::read_object_header(ReaderKind expected)
{
    const int32_t index = _in.read_7bit_encoded_count("type reader index");
    if (index == 0) return false;
    if (index > static_cast<int32_t>(_readers.size())) _in.fail_malformed("A type reader index is out of range.");
    const TypeReader& reader = _readers[static_cast<size_t>(index - 1)];
    if (reader.kind != expected)
        _in.fail_malformed("Found content of the reader " + reader.name + " where a " + name_of(expected) + " was expected.");
    return true;
}

TextureContent XnbReader::read_texture()
{
    const int32_t formatValue = _in.read_int32();
    // Checked as a plain integer before the cast, so format holds only a value the framework
    // defines.
    if (!is_defined_surface_format(formatValue))
        _in.fail_not_supported("Surface format " + std::to_string(formatValue) + " is not supported.");
    const auto format = static_cast<SurfaceFormat>(formatValue);
    const int32_t width = _in.read_int32();
    const int32_t height = _in.read_int32();
    // The size is bounded on both sides before the level count is checked and the level sizes are
    // computed, as both are derived from it.
    if (width <= 0 || height <= 0) _in.fail_malformed("A texture size is not positive.");
    if (width > Texture2D::MaxTextureSize || height > Texture2D::MaxTextureSize)
        _in.fail_not_supported("Textures larger than " + std::to_string(Texture2D::MaxTextureSize) + " pixels are not supported.");
    const int32_t levelCount = _in.read_int32();
    if (levelCount < 1 || levelCount > full_mip_level_count(width, height))
        _in.fail_malformed("The texture level count " + std::to_string(levelCount) + " does not fit its size.");

    TextureContent content{format, width, height, {}};
    for (int32_t level = 0; level < levelCount; ++level) {
        const uint32_t byteCount = _in.read_uint32();
        // Each level halves the size but a side never drops below 1: for 8 by 2 the levels are
        // 8x2, 4x1, 2x1 and 1x1, where 2 >> 2 would otherwise give 0.
        const int64_t expected = surface_level_byte_count(format, std::max(1, width >> level), std::max(1, height >> level));
        // Compared before the bytes are read, so no block is read whose length disagrees with the
        // format and size.
        if (byteCount != expected)
            _in.fail_malformed("Texture level " + std::to_string(level) + " holds " + std::to_string(byteCount) +
                               " bytes instead of " + std::to_string(expected) + ".");
        content.levels.push_back(_in.read_bytes(byteCount));
    }
    return content;
}

std::shared_ptr<Effect> XnbReader::read_effect(GraphicsDevice& device, const RecordDisposableAction& recordDisposable)
{
    const uint32_t byteCount = _in.read_uint32();
    if (byteCount == 0) _in.fail_malformed("The effect holds no compiled code.");
    auto effect = std::make_shared<Effect>(device, Array<uint8_t>::from(_in.read_bytes(byteCount)), _assetName);
    // Recorded only after construction has succeeded, so the callable never receives a half-made
    // effect.
    record(recordDisposable, *effect);
    return effect;
}

// The list is an object of its own: a reader index, an Int32 count, then the elements. elementSize
// is the fewest bytes one element can take in the file, not its size in memory.
template <class T, class ReadElement>
std::vector<T> XnbReader::read_list(ReaderKind kind, int64_t elementSize, ReadElement readElement)
{
    if (!read_object_header(kind)) _in.fail_malformed(std::string("A sprite font has no ") + name_of(kind) + ".");
    const int32_t count = _in.read_int32();
    if (count < 0) _in.fail_malformed("A list count is negative.");
    // elementSize is 64-bit, so the product cannot overflow: a count of 2147483647 rectangles at
    // 16 bytes is simply larger than the budget and fails before the loop. A count of 0 passes and
    // gives an empty list.
    if (count * elementSize > _in.budget()) _in.fail_truncated();
    // Grown as elements arrive: the budget is only what the header claims.
    std::vector<T> items;
    for (int32_t i = 0; i < count; ++i) items.push_back(readElement());
    return items;
}

fna::Rectangle XnbReader::read_rectangle()
{
    fna::Rectangle r;
    r.X = _in.read_int32();
    r.Y = _in.read_int32();
    r.Width = _in.read_int32();
    r.Height = _in.read_int32();
    return r;
}

// Follows the file's order: texture, glyphs, cropping, characters, the two spacings, kerning,
// default character. The texture is made and recorded before the lists are read, so when a list
// fails the callable has already seen it. The font itself is not recorded.
std::shared_ptr<SpriteFont> XnbReader::read_sprite_font(GraphicsDevice& device, const RecordDisposableAction& recordDisposable)
{
    if (!read_object_header(ReaderKind::Texture2D)) _in.fail_malformed("A sprite font has no texture.");
    std::shared_ptr<Texture2D> texture = make_texture(device, read_texture(), recordDisposable);
    auto glyphs = read_list<fna::Rectangle>(ReaderKind::ListOfRectangle, 16, [&] { return read_rectangle(); });
    auto cropping = read_list<fna::Rectangle>(ReaderKind::ListOfRectangle, 16, [&] { return read_rectangle(); });
    // The size given is 1 because a UTF-8 character takes one to four bytes; a larger figure would
    // refuse valid lists of plain ASCII characters.
    auto characters = read_list<char32_t>(ReaderKind::ListOfChar, 1, [&] { return _in.read_char(); });
    const int32_t lineSpacing = _in.read_int32();
    const float spacing = _in.read_single();
    auto kerning = read_list<Vector3>(ReaderKind::ListOfVector3, 12, [&] {
        Vector3 v;
        v.X = _in.read_single();
        v.Y = _in.read_single();
        v.Z = _in.read_single();
        return v;
    });
    std::optional<char32_t> defaultCharacter;
    // The character is in the file only when the flag is set; reading it regardless would run into
    // whatever follows.
    if (_in.read_boolean()) defaultCharacter = _in.read_char();
    // The four lists are parallel, one entry per character, so code that uses one index for all of
    // them depends on this check.
    if (glyphs.size() != characters.size() || cropping.size() != characters.size() || kerning.size() != characters.size())
        _in.fail_malformed("The sprite font's glyph, cropping, character and kerning lists differ in length.");
    return std::make_shared<SpriteFont>(std::move(texture), std::move(glyphs), std::move(cropping), std::move(characters),
                                        lineSpacing, spacing, std::move(kerning), defaultCharacter);
}

// The reader lives only for this call, so what readPrimary returns must not refer to it. Bytes
// after the primary object are left unread.
template <class ReadPrimary>
auto read_primary(Stream& stream, const std::string& assetName, ReaderKind kind, ReadPrimary readPrimary)
{
    XnbReader reader(stream, assetName);
    reader.read_up_to_primary(kind);
    return readPrimary(reader);
}

}  // namespace

TextureContent read_texture_content(Stream& stream, const std::string& assetName)
{
    return read_primary(stream, assetName, ReaderKind::Texture2D, [](XnbReader& reader) { return reader.read_texture(); });
}

// Takes the content by value because its level buffers are moved out; a caller that passes a named
// object should move it in. The texture is recorded last, once all its levels are set.
std::shared_ptr<Texture2D> make_texture(GraphicsDevice& device, TextureContent content, const RecordDisposableAction& recordDisposable)
{
    // The mip flag follows the number of levels read: one level makes a texture without mipmaps.
    auto texture = std::make_shared<Texture2D>(device, content.width, content.height, content.levels.size() > 1, content.format);
    // Each level's bytes become the texture's: read once, never copied.
    for (size_t level = 0; level < content.levels.size(); ++level)
        texture->SetData(static_cast<int32_t>(level), std::move(content.levels[level]));
    record(recordDisposable, *texture);
    return texture;
}

template <>
std::shared_ptr<Texture2D> read_content<Texture2D>(Stream& stream, const std::string& assetName, GraphicsDevice& device,
                                                   const RecordDisposableAction& recordDisposable)
{
    // The file is parsed completely before the device is used, so a malformed file creates no
    // texture.
    return make_texture(device, read_texture_content(stream, assetName), recordDisposable);
}

template <>
std::shared_ptr<Effect> read_content<Effect>(Stream& stream, const std::string& assetName, GraphicsDevice& device,
                                             const RecordDisposableAction& recordDisposable)
{
    return read_primary(stream, assetName, ReaderKind::Effect,
                        [&](XnbReader& reader) { return reader.read_effect(device, recordDisposable); });
}

template <>
std::shared_ptr<SpriteFont> read_content<SpriteFont>(Stream& stream, const std::string& assetName, GraphicsDevice& device,
                                                     const RecordDisposableAction& recordDisposable)
{
    return read_primary(stream, assetName, ReaderKind::SpriteFont,
                        [&](XnbReader& reader) { return reader.read_sprite_font(device, recordDisposable); });
}

}  // namespace fna

#pragma once
// Builds framework content files (".xnb") byte by byte for tests and test data
// folders: the container header, the type reader list and the primary object,
// with the texture, effect and sprite font layouts the content reader expects.
// Every field can be overridden to make malformed files on purpose.

#include "core/array.h"
#include "core/stream.h"
#include "core/framework_math.h"
#include "framework/framework_texture.h"
#include "support/binary_writer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The assembly-qualified reader names the content pipeline writes.
extern const std::string texture2DReaderName;
extern const std::string effectReaderName;
extern const std::string spriteFontReaderName;
extern const std::string rectangleListReaderName;
extern const std::string charListReaderName;
extern const std::string vector3ListReaderName;

struct XnbHeader {
    uint8_t platform = 'w';
    uint8_t version = 5;
    uint8_t flags = 0;
    std::optional<uint32_t> declaredSize;  // default: the real size
    uint32_t sharedResourceCount = 0;
};

// A whole file: header, the readers (version 0 each), the shared resource
// count, then `content` (the primary object, starting with its reader index).
std::vector<uint8_t> xnb_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& content,
                              const XnbHeader& header = {});

// Texture reader data (no reader index): format, size, levels with their byte counts.
std::vector<uint8_t> texture_data(fna::SurfaceFormat format, int32_t width, int32_t height,
                                  const std::vector<std::vector<uint8_t>>& levels);
// Level bytes of the right size for the format, filled with a pattern that
// differs per level (seed) so that levels cannot be mixed up unnoticed.
std::vector<uint8_t> level_pattern(fna::SurfaceFormat format, int32_t width, int32_t height, uint8_t seed);

std::vector<uint8_t> texture_xnb(fna::SurfaceFormat format, int32_t width, int32_t height,
                                 const std::vector<std::vector<uint8_t>>& levels);
std::vector<uint8_t> effect_xnb(const std::vector<uint8_t>& effectCode);

struct SpriteFontContent {
    int32_t textureWidth = 4;
    int32_t textureHeight = 4;
    std::vector<fna::Rectangle> glyphs;
    std::vector<fna::Rectangle> cropping;
    std::vector<char32_t> characters;
    int32_t lineSpacing = 0;
    float spacing = 0;
    std::vector<fna::Vector3> kerning;
    std::optional<char32_t> defaultCharacter;
};
// A small two-character font ('A' and U+00E9) with a default character.
SpriteFontContent sample_sprite_font();
std::vector<uint8_t> sprite_font_xnb(const SpriteFontContent& font);

Array<uint8_t> to_array(const std::vector<uint8_t>& bytes);
std::shared_ptr<MemoryStream> memory_stream(const std::vector<uint8_t>& bytes);

}  // namespace test_support

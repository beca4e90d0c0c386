#pragma once
// Writes framework content files (".xnb") in the layout the content reader
// takes (content_reader.h): the header ("XNB", platform 'w', format version
// 5, no flags, the whole file's size), the type reader list (each reader at
// version 0), no shared resources, then the primary object, which starts
// with its 1-based reader index.
//
// content_file takes the reader names and the primary object as bytes; the
// other functions lay out the objects the reader knows: a texture (surface
// format, size, levels with their byte counts), an effect (its compiled code,
// opaque) and a sprite font (its texture, glyph and cropping rectangles,
// characters, line spacing, spacing, kerning and optional default
// character). Nothing is checked against the reader's limits: level byte
// counts, sizes and formats are written as given.
//
// Cost: each file is built in memory. Any thread.

#include "core/framework_math.h"
#include "framework/framework_texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fna {

// The assembly-qualified reader names the content pipeline writes.
extern const std::string texture2DReaderName;
extern const std::string effectReaderName;
extern const std::string spriteFontReaderName;
extern const std::string rectangleListReaderName;
extern const std::string charListReaderName;
extern const std::string vector3ListReaderName;

std::vector<uint8_t> content_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& primaryObject);

// A texture's data after its reader index: format, size, then per level its
// byte count and bytes.
std::vector<uint8_t> texture_data(SurfaceFormat format, int32_t width, int32_t height,
                                  const std::vector<std::vector<uint8_t>>& levels);
std::vector<uint8_t> texture_content_file(SurfaceFormat format, int32_t width, int32_t height,
                                          const std::vector<std::vector<uint8_t>>& levels);

std::vector<uint8_t> effect_content_file(const std::vector<uint8_t>& effectCode);

struct SpriteFontContent {
    int32_t textureWidth = 4;
    int32_t textureHeight = 4;
    std::vector<uint8_t> texturePixels;  // Color, one level; empty: all zero
    std::vector<Rectangle> glyphs;
    std::vector<Rectangle> cropping;
    std::vector<char32_t> characters;
    int32_t lineSpacing = 0;
    float spacing = 0;
    std::vector<Vector3> kerning;
    std::optional<char32_t> defaultCharacter;
};
std::vector<uint8_t> sprite_font_content_file(const SpriteFontContent& font);

}  // namespace fna

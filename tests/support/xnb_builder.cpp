/*
 * Builds content files and sample data for reader tests. xnb_file takes a finished file from
 * fna::content_file and patches its header in place, so the shared resource count has to be
 * replaced before the size is written. The sample font takes its pixels from level_pattern.
 */
#include "support/xnb_builder.h"

#include "core/binary_writer.h"

#include <algorithm>

namespace test_support {

std::vector<uint8_t> xnb_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& content,
                              const XnbHeader& header)
{
    std::vector<uint8_t> file = fna::content_file(readerNames, content);
    file[3] = header.platform;
    file[4] = header.version;
    file[5] = header.flags;
    // The writer puts a one-byte shared resource count of 0 right before the content.
    const auto countAt = file.end() - static_cast<std::ptrdiff_t>(content.size()) - 1;
    const std::vector<uint8_t> count = BinaryWriter().seven_bit(header.sharedResourceCount).bytes;
    // In seven-bit encoding a count of 128 or more takes several bytes, so the old byte is erased
    // and the new ones inserted, which can lengthen the file.
    file.insert(file.erase(countAt), count.begin(), count.end());
    // Taken after the count is in place, so the default size is the final length.
    const std::vector<uint8_t> size = BinaryWriter().uint32(header.declaredSize.value_or(static_cast<uint32_t>(file.size()))).bytes;
    std::copy(size.begin(), size.end(), file.begin() + 6);
    return file;
}

std::vector<uint8_t> level_pattern(fna::SurfaceFormat format, int32_t width, int32_t height, uint8_t seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(fna::surface_level_byte_count(format, width, height)));
    // Wraps modulo 256: seed 1 gives 31, 38, 45. As 31 is odd, two different seeds differ at every
    // index.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return bytes;
}

fna::SpriteFontContent sample_sprite_font()
{
    fna::SpriteFontContent font;
    font.texturePixels = level_pattern(fna::SurfaceFormat::Color, font.textureWidth, font.textureHeight, 1);
    font.glyphs = {{0, 0, 2, 4}, {2, 0, 2, 4}};
    font.cropping = {{0, 1, 2, 5}, {0, 0, 3, 5}};
    font.characters = {U'A', U'\u00E9'};
    font.lineSpacing = 6;
    font.spacing = 1.5f;
    font.kerning = {{0, 2, 1}, {0.5f, 2, 0}};
    font.defaultCharacter = U'A';
    return font;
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

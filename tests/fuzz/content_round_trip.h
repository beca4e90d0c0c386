#pragma once
// Round trips of what the content reader reads, for the fuzz targets of
// content files: a texture or a sprite font is written again as a content
// file by the content file writer (framework/content_writer.h) and read back;
// it must come back the same.

#include "../support/xnb_builder.h"
#include "fuzz_support.h"
#include "framework/content_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace fuzz {

inline fna::GraphicsDevice& device()
{
    static fna::GraphicsDevice instance;
    return instance;
}

template <class T>
std::shared_ptr<T> read_content(const std::vector<uint8_t>& file, const std::string& name)
{
    MemoryStream stream(array_of(file));
    return fna::read_content<T>(stream, name, device(), [](fna::IDisposable&) {});
}

inline std::vector<std::vector<uint8_t>> levels_of(const fna::Texture2D& texture)
{
    std::vector<std::vector<uint8_t>> levels;
    for (int32_t level = 0; level < texture.LevelCount(); ++level) {
        const int64_t size = fna::surface_level_byte_count(texture.Format(), std::max(1, texture.Width() >> level),
                                                           std::max(1, texture.Height() >> level));
        levels.emplace_back(static_cast<size_t>(size));
        texture.GetData(level, levels.back());
    }
    return levels;
}

inline void check_texture_round_trip(const fna::Texture2D& texture)
{
    const auto levels = levels_of(texture);
    const auto again = read_content<fna::Texture2D>(
        fna::texture_content_file(texture.Format(), texture.Width(), texture.Height(), levels), "round trip");
    check(again->Format() == texture.Format() && again->Width() == texture.Width() && again->Height() == texture.Height(),
          "a texture's format or size changed when written and read again");
    check(levels_of(*again) == levels, "a texture's pixels changed when written and read again");
}

}  // namespace fuzz

#pragma once
// Test conveniences over the content file writer (framework/content_writer.h):
// content files with a header field overridden to make malformed files on
// purpose, level bytes with a recognisable pattern, a small sample font, and
// the bytes as an array or a stream for the readers.

#include "core/array.h"
#include "core/stream.h"
#include "framework/content_writer.h"
#include "framework/framework_texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct XnbHeader {
    uint8_t platform = 'w';
    uint8_t version = 5;
    uint8_t flags = 0;
    std::optional<uint32_t> declaredSize;  // default: the real size
    uint32_t sharedResourceCount = 0;
};

// fna::content_file with the header's fields in place of the writer's.
std::vector<uint8_t> xnb_file(const std::vector<std::string>& readerNames, const std::vector<uint8_t>& content,
                              const XnbHeader& header = {});

// Level bytes of the right size for the format, filled with a pattern that
// differs per level (seed) so that levels cannot be mixed up unnoticed.
std::vector<uint8_t> level_pattern(fna::SurfaceFormat format, int32_t width, int32_t height, uint8_t seed);

// A small two-character font ('A' and U+00E9) with a default character and
// patterned texture pixels.
fna::SpriteFontContent sample_sprite_font();

Array<uint8_t> to_array(const std::vector<uint8_t>& bytes);
std::shared_ptr<MemoryStream> memory_stream(const std::vector<uint8_t>& bytes);

}  // namespace test_support

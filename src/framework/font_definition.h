#pragma once
// platform::FontDefinition_s: one font face, a font file and the face index
// inside it; the key of the text rasteriser's face cache and of the text
// texture cache. Equal when both the index and the path (byte by byte) are;
// the hash is subFont x 17 plus the path's hash (wrapping).

#include "core/string.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

struct FontDefinition_s {
    String filePath;
    int32_t subFont = 0;

    friend bool operator==(const FontDefinition_s& a, const FontDefinition_s& b)
    {
        return a.subFont == b.subFont && a.filePath == b.filePath;
    }
};

}  // namespace platform

template <>
struct std::hash<platform::FontDefinition_s> {
    size_t operator()(const platform::FontDefinition_s& font) const noexcept
    {
        return static_cast<size_t>(static_cast<uint32_t>(font.subFont)) * 17u + std::hash<String>()(font.filePath);
    }
};

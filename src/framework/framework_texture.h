#pragma once
// Textures of our framework layer: a Texture2D is a width, a height, a
// surface format and a chain of mip levels (level i is max(1, width >> i) by
// max(1, height >> i) pixels), each level's bytes laid out as the format
// stores them (block-compressed formats in 4x4 blocks), rows top first. The
// bytes stay in memory, created zero-filled on first use, and dispose frees
// them; a backend that draws keeps its own copy (uploaded when a draw first
// uses the texture after a change) and is told when the texture goes away.
//
// SetData/GetData move whole levels; the byte count must be the level's exact
// size (ArgumentException otherwise). Sizes are limited to 1..MaxTextureSize
// pixels per side; a larger texture raises NotSupportedException, as a device
// would refuse it. Using the contents of a disposed texture raises
// InvalidOperationException; Width, Height, Format and LevelCount stay
// readable after Dispose (the asset cache reads them to account memory).
//
// Threads: main thread for creation, data and dispose (as with the framework).

#include "core/array.h"
#include "core/framework_math.h"
#include "framework/framework_graphics_device.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace fna {

// The framework's surface formats, with the framework's numeric values (the
// content files store the value as an Int32).
enum class SurfaceFormat : int32_t {
    Color = 0,
    Bgr565 = 1,
    Bgra5551 = 2,
    Bgra4444 = 3,
    Dxt1 = 4,
    Dxt3 = 5,
    Dxt5 = 6,
    NormalizedByte2 = 7,
    NormalizedByte4 = 8,
    Rgba1010102 = 9,
    Rg32 = 10,
    Rgba64 = 11,
    Alpha8 = 12,
    Single = 13,
    Vector2 = 14,
    Vector4 = 15,
    HalfSingle = 16,
    HalfVector2 = 17,
    HalfVector4 = 18,
    HdrBlendable = 19,
};

// Whether value is one of the formats above.
bool is_defined_surface_format(int32_t value);
// Bytes of one level of the given size in the given format.
int64_t surface_level_byte_count(SurfaceFormat format, int32_t width, int32_t height);
// Number of levels of a full mip chain down to 1x1.
int32_t full_mip_level_count(int32_t width, int32_t height);

class Texture : public GraphicsResource {
public:
    SurfaceFormat Format() const { return _format; }
    int32_t LevelCount() const { return _levelCount; }

    // Raised by every change of the pixels, so a backend knows when its copy
    // is stale. backendHandle is the backend's name for its copy (0: none).
    uint64_t content_version() const { return _contentVersion; }
    mutable uint32_t backendHandle = 0;
    mutable uint64_t backendVersion = 0;

    // What changed since a backend last took it: a part of level 0, or
    // anything (`whole`). A backend that already holds a copy sends only that
    // part, so a text atlas that adds one run sends the run, not its page.
    struct ChangedArea {
        Rectangle area{};
        bool whole = true;
    };
    ChangedArea take_changed_area() const { return std::exchange(_changed, ChangedArea{{}, false}); }

protected:
    Texture(fna::GraphicsDevice& device, SurfaceFormat format, int32_t levelCount)
        : GraphicsResource(device), _format(format), _levelCount(levelCount) {}
    ~Texture() override;
    void content_changed()
    {
        ++_contentVersion;
        _changed.whole = true;
    }
    void content_changed(int32_t level, const Rectangle& area);
    // Tells the backend that its copy can go.
    void release_backend_copy() const;

private:
    SurfaceFormat _format;
    int32_t _levelCount;
    uint64_t _contentVersion = 1;
    mutable ChangedArea _changed;
};

class Texture2D : public Texture {
public:
    static constexpr int32_t MaxTextureSize = 16384;

    // mipMap: a full chain of levels, else one level.
    Texture2D(fna::GraphicsDevice& device, int32_t width, int32_t height, bool mipMap, SurfaceFormat format);

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    int32_t level_width(int32_t level) const;
    int32_t level_height(int32_t level) const;
    int64_t level_byte_count(int32_t level) const;

    void SetData(int32_t level, std::span<const uint8_t> data);
    // The same, taking the bytes over instead of copying them.
    void SetData(int32_t level, std::vector<uint8_t>&& data);
    void GetData(int32_t level, std::span<uint8_t> data) const;
    // The pixels of `area` only (rows top first, area.Width x area.Height
    // pixels); formats stored as whole pixels only (NotSupportedException
    // for block-compressed ones). An area outside the level raises
    // ArgumentOutOfRangeException, data of another size ArgumentException.
    void SetData(int32_t level, const Rectangle& area, std::span<const uint8_t> data);
    // Level 0 from or into an array of pixel values (T matching the format's
    // pixel size, for example a 4-byte colour value for SurfaceFormat::Color).
    template <class T>
    void SetData(const Array<T>& data)
    {
        SetData(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), byte_count(data)));
    }
    template <class T>
    void GetData(const Array<T>& data) const
    {
        GetData(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(data.data()), byte_count(data)));
    }

    // The bytes of a level as stored in memory (SetData's, or zeros), for
    // backends uploading them. Raises on a disposed texture.
    std::span<const uint8_t> level_bytes(int32_t level) const;

protected:
    // Where GetData reads a level from: memory here; a render target reads
    // what was drawn into it.
    virtual void read_level(int32_t level, std::span<uint8_t> data) const;

private:
    template <class T>
    static size_t byte_count(const Array<T>& data)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<size_t>(data.Length()) * sizeof(T);
    }
    void check_level(int32_t level) const;
    // What both SetData forms check first.
    void check_set_data(int32_t level, size_t size);
    std::vector<uint8_t>& level_storage(int32_t level) const;
    void release() override;

    int32_t _width;
    int32_t _height;
    // Allocated on first use: a texture whose levels are all set from content
    // never holds a zero-filled copy first.
    mutable std::vector<std::vector<uint8_t>> _levels;
};

}  // namespace fna

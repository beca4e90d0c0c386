/*
 * Keeps texture pixels in memory and records what a backend has to upload again. One format table
 * gives the byte count of a level, and the size of data going in or out is checked against it
 * before a byte moves. Each SetData ends in content_changed, which raises the version and widens
 * the recorded area. Release drops the levels and tells the backend to let its copy go.
 */
#include "framework/framework_texture.h"

#include "core/exceptions.h"
#include "framework/framework_backend.h"

#include <algorithm>
#include <string>

namespace fna {

namespace {

struct FormatLayout {
    int32_t bytesPerUnit;  // per pixel, or per 4x4 block when blockCompressed
    bool blockCompressed;
};

FormatLayout layout_of(SurfaceFormat format)
{
    switch (format) {
    case SurfaceFormat::Alpha8: return {1, false};
    case SurfaceFormat::Bgr565:
    case SurfaceFormat::Bgra5551:
    case SurfaceFormat::Bgra4444:
    case SurfaceFormat::NormalizedByte2:
    case SurfaceFormat::HalfSingle: return {2, false};
    case SurfaceFormat::Color:
    case SurfaceFormat::NormalizedByte4:
    case SurfaceFormat::Rgba1010102:
    case SurfaceFormat::Rg32:
    case SurfaceFormat::Single:
    case SurfaceFormat::HalfVector2: return {4, false};
    case SurfaceFormat::Rgba64:
    case SurfaceFormat::Vector2:
    case SurfaceFormat::HalfVector4:
    case SurfaceFormat::HdrBlendable: return {8, false};
    case SurfaceFormat::Vector4: return {16, false};
    case SurfaceFormat::Dxt1: return {8, true};
    case SurfaceFormat::Dxt3:
    case SurfaceFormat::Dxt5: return {16, true};
    }
    throw ArgumentOutOfRangeException("format");
}

void check_size(int32_t size, const char* name)
{
    if (size <= 0) throw ArgumentOutOfRangeException(name);
    // The limit itself is allowed: 16384 passes, 16385 raises.
    if (size > Texture2D::MaxTextureSize)
        throw NotSupportedException("Texture size " + std::to_string(size) + " is larger than the largest supported size " +
                                    std::to_string(Texture2D::MaxTextureSize) + ".");
}

}  // namespace

bool is_defined_surface_format(int32_t value)
{
    // A range test is enough only while the enumerators run without gaps from 0 to 19; a format
    // added after HdrBlendable has to move the upper end.
    return value >= static_cast<int32_t>(SurfaceFormat::Color) && value <= static_cast<int32_t>(SurfaceFormat::HdrBlendable);
}

int64_t surface_level_byte_count(SurfaceFormat format, int32_t width, int32_t height)
{
    const FormatLayout layout = layout_of(format);
    // Widened before multiplying: 16384 x 16384 pixels of 16 bytes are 2^32 bytes, too many for 32
    // bits.
    if (!layout.blockCompressed) return int64_t{width} * height * layout.bytesPerUnit;
    // Partly filled blocks count as whole ones: a 5x5 Dxt1 level has 2x2 blocks of 8 bytes, 32 in
    // all.
    const int64_t blocksWide = std::max<int64_t>(1, (int64_t{width} + 3) / 4);
    const int64_t blocksHigh = std::max<int64_t>(1, (int64_t{height} + 3) / 4);
    return blocksWide * blocksHigh * layout.bytesPerUnit;
}

int32_t full_mip_level_count(int32_t width, int32_t height)
{
    int32_t levels = 1;
    // The longer side decides: 5x3 gives 5, 2, 1, so three levels (5x3, 2x1, 1x1).
    for (int32_t size = std::max(width, height); size > 1; size >>= 1) ++levels;
    return levels;
}

Texture::~Texture()
{
    // The derived part is already destroyed here, so the backend may use only what Texture itself
    // holds, such as backendHandle.
    release_backend_copy();
}

void Texture::release_backend_copy() const
{
    // The handle is cleared only after the call, so the backend can still look up its copy by it.
    // A second call, as when a disposed texture is destroyed, finds 0 and does nothing.
    if (backendHandle != 0) GraphicsDevice().backend().texture_released(*this);
    backendHandle = 0;
}

void Texture::content_changed(int32_t level, const Rectangle& area)
{
    ++_contentVersion;
    // Only level 0 has a tracked area; a change to another level asks for everything.
    if (level != 0) {
        _changed.whole = true;
        return;
    }
    if (area.Width == 0 || area.Height == 0 || _changed.whole) return;
    Rectangle& kept = _changed.area;
    if (kept.Width == 0 || kept.Height == 0) {
        kept = area;
        return;
    }
    // Grows the kept area to the rectangle enclosing both: {0, 0, 10, 10} and {20, 5, 4, 4} become
    // {0, 0, 24, 10}. Pixels in between are sent too, which costs bytes but never loses a change.
    const int32_t left = std::min(kept.X, area.X);
    const int32_t top = std::min(kept.Y, area.Y);
    kept = Rectangle{left, top, std::max(kept.Right(), area.Right()) - left, std::max(kept.Bottom(), area.Bottom()) - top};
}

Texture2D::Texture2D(fna::GraphicsDevice& device, int32_t width, int32_t height, bool mipMap, SurfaceFormat format)
    : Texture(device, format, mipMap ? full_mip_level_count(width, height) : 1), _width(width), _height(height)
{
    check_size(width, "width");
    check_size(height, "height");
    layout_of(format);  // rejects a value outside the enumeration
    _levels.resize(static_cast<size_t>(LevelCount()));
}

int32_t Texture2D::level_width(int32_t level) const
{
    check_level(level);
    return std::max(1, _width >> level);
}

int32_t Texture2D::level_height(int32_t level) const
{
    check_level(level);
    // The shorter side stops at 1 while the longer goes on halving: 16x2 at level 3 is 2x1.
    return std::max(1, _height >> level);
}

int64_t Texture2D::level_byte_count(int32_t level) const
{
    return surface_level_byte_count(Format(), level_width(level), level_height(level));
}

void Texture2D::check_level(int32_t level) const
{
    if (level < 0 || level >= LevelCount()) throw ArgumentOutOfRangeException("level");
}

std::vector<uint8_t>& Texture2D::level_storage(int32_t level) const
{
    // Has to come before the indexing, because release leaves _levels empty. The level is not
    // checked before it is used as an index, so callers run check_level first.
    check_not_disposed();
    auto& storage = _levels[static_cast<size_t>(level)];
    if (storage.empty()) storage.resize(static_cast<size_t>(level_byte_count(level)));
    return storage;
}

void Texture2D::check_set_data(int32_t level, size_t size)
{
    flush_pending_draws();
    check_level(level);
    if (static_cast<int64_t>(size) != level_byte_count(level))
        throw ArgumentException("The size of the data passed in is not the size of texture level " + std::to_string(level) + ".",
                                "data");
    // Checked last, yet before the caller indexes _levels. The size check above works on a
    // disposed texture, since it needs only width, height and format.
    check_not_disposed();
}

void Texture2D::SetData(int32_t level, std::span<const uint8_t> data)
{
    check_set_data(level, data.size());
    _levels[static_cast<size_t>(level)].assign(data.begin(), data.end());
    content_changed();
}

void Texture2D::SetData(int32_t level, std::vector<uint8_t>&& data)
{
    check_set_data(level, data.size());
    _levels[static_cast<size_t>(level)] = std::move(data);
    content_changed();
}

void Texture2D::SetData(int32_t level, const Rectangle& area, std::span<const uint8_t> data)
{
    flush_pending_draws();
    check_level(level);
    const FormatLayout layout = layout_of(Format());
    if (layout.blockCompressed) throw NotSupportedException("Setting part of a block-compressed texture.");
    const int32_t width = level_width(level);
    const int32_t height = level_height(level);
    // Subtracting X from the width, rather than adding X to area.Width, cannot overflow once X is
    // known not to be negative. An empty area passes and then needs empty data.
    if (area.X < 0 || area.Y < 0 || area.Width < 0 || area.Height < 0 || area.Width > width - area.X ||
        area.Height > height - area.Y)
        throw ArgumentOutOfRangeException("area");
    const size_t rowBytes = static_cast<size_t>(area.Width) * static_cast<size_t>(layout.bytesPerUnit);
    if (data.size() != rowBytes * static_cast<size_t>(area.Height))
        throw ArgumentException("The size of the data passed in is not the size of the area.", "data");
    std::vector<uint8_t>& storage = level_storage(level);
    const size_t pitch = static_cast<size_t>(width) * static_cast<size_t>(layout.bytesPerUnit);
    // The source rows are packed, while the target rows lie a full level width apart. For Color on
    // a level 8 pixels wide the pitch is 32, so an area at X 2, Y 1 starts at byte 32 + 8 = 40.
    for (int32_t row = 0; row < area.Height; ++row)
        std::copy_n(data.data() + row * rowBytes, rowBytes,
                    storage.data() + (static_cast<size_t>(area.Y) + row) * pitch +
                        static_cast<size_t>(area.X) * static_cast<size_t>(layout.bytesPerUnit));
    content_changed(level, area);
}

void Texture2D::GetData(int32_t level, std::span<uint8_t> data) const
{
    check_level(level);
    // An exact match here is what lets read_level copy the whole level without checking the
    // target's size.
    if (static_cast<int64_t>(data.size()) != level_byte_count(level))
        throw ArgumentException("The size of the data passed in is not the size of texture level " + std::to_string(level) + ".",
                                "data");
    check_not_disposed();
    read_level(level, data);
}

void Texture2D::read_level(int32_t level, std::span<uint8_t> data) const
{
    const auto& storage = level_storage(level);
    std::copy(storage.begin(), storage.end(), data.begin());
}

std::span<const uint8_t> Texture2D::level_bytes(int32_t level) const
{
    check_level(level);
    return level_storage(level);
}

void Texture2D::release()
{
    _levels.clear();
    _levels.shrink_to_fit();
    release_backend_copy();
}

}  // namespace fna

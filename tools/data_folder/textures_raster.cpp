/*
 * Draws shaded shapes into an RGBA byte buffer with integer arithmetic. Each shape works out which
 * pixels it holds and how light they are, then passes them to `set`, which clips, scales the
 * colour and stores an opaque pixel. Shapes therefore replace what was there instead of blending
 * with it. `cover` is the one writer of partly transparent pixels, and `cropped` copies a region
 * into a new canvas.
 */
#include "data_folder/textures_raster.h"

#include <algorithm>
#include <cstddef>

namespace textures {

namespace {

// 256 is full light and larger values brighten up to the limit: 200 at 330 comes to 257 and is
// held at 255. The clamp also turns a negative lightness into black.
uint8_t channel(int32_t value, int32_t lightness)
{
    return static_cast<uint8_t>(std::clamp(value * lightness / 256, 0, 255));
}

// Rim pixels (the outer part of a shape, `edge` in 1/256 of its radius) draw at a third of their light.
int32_t rim_light(int32_t lightness, int32_t edge)
{
    return edge > 224 ? lightness / 3 : lightness;
}

// The square root rounded down, found bit by bit without floating point, whose rounding could
// differ between machines. For 10, `bit` starts at 4: 10 - 4 leaves 6 and root 4; then 6 - 5
// leaves 1 and root 3, the result.
int64_t isqrt(int64_t value)
{
    if (value <= 0) return 0;
    int64_t root = 0;
    // The largest power of four an int64_t holds. `bit` must stay a power of four for the steps
    // below to work.
    int64_t bit = int64_t{1} << 62;
    while (bit > value) bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

}  // namespace

// Zero bytes mean transparent black, the state of a pixel until something paints it. Width and
// height must not be negative, as the casts would turn them into huge sizes.
Canvas::Canvas(int32_t width, int32_t height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)
{
}

Canvas Canvas::cropped(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    Canvas part(width, height);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const int32_t fromX = x + column;
            const int32_t fromY = y + row;
            // A skipped pixel keeps the zeros of the new canvas, so the region may hang over an
            // edge: with x = -2 the first two columns stay transparent.
            if (fromX < 0 || fromY < 0 || fromX >= _width || fromY >= _height) continue;
            const auto from = static_cast<size_t>(fromY * _width + fromX) * 4;
            const auto to = static_cast<size_t>(row * width + column) * 4;
            std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(from), 4, part._pixels.begin() + static_cast<std::ptrdiff_t>(to));
        }
    return part;
}

void Canvas::set(int32_t x, int32_t y, Rgb colour, int32_t lightness)
{
    // The clipping for every shape happens here, so their loops may run past the canvas freely.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* pixel = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    pixel[0] = channel(colour.r, lightness);
    pixel[1] = channel(colour.g, lightness);
    pixel[2] = channel(colour.b, lightness);
    pixel[3] = 255;
}

// Replaces the stored pixel and doesn't mix with the canvas; the mixing happens when the texture
// is drawn.
void Canvas::cover(int32_t x, int32_t y, Rgb colour, int32_t alpha)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    alpha = std::clamp(alpha, 0, 255);
    uint8_t* pixel = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    // Rescales alpha so that 255 becomes 256, the full light of `channel`. A channel of 200 at
    // alpha 128 is stored as 100.
    pixel[0] = channel(colour.r, alpha * 256 / 255);
    pixel[1] = channel(colour.g, alpha * 256 / 255);
    pixel[2] = channel(colour.b, alpha * 256 / 255);
    pixel[3] = static_cast<uint8_t>(alpha);
}

void Canvas::ellipse(Point centre, int32_t radiusX, int32_t radiusY, Rgb colour)
{
    // A radius below 1 would divide by zero below.
    radiusX = std::max(radiusX, 1);
    radiusY = std::max(radiusY, 1);
    for (int32_t dy = -radiusY; dy <= radiusY; ++dy) {
        for (int32_t dx = -radiusX; dx <= radiusX; ++dx) {
            // Distance from the centre in 1/256 of the radius, squared.
            const int64_t nx = int64_t{dx} * 256 / radiusX;
            const int64_t ny = int64_t{dy} * 256 / radiusY;
            const int64_t squared = nx * nx + ny * ny;
            if (squared > 256 * 256) continue;
            // Lit from the upper left: brighter where the surface faces it.
            const int32_t facing = static_cast<int32_t>((-nx - ny) / 4);
            // The centre gets 230. At the leftmost point `facing` adds 64 and the distance takes
            // 64, giving 230 again; at the rightmost both take 64, leaving 102. The rim then cuts
            // these to 76 and 34.
            const int32_t lightness = 230 + facing - static_cast<int32_t>(squared / 1024);
            set(centre.x + dx, centre.y + dy, colour, rim_light(lightness, static_cast<int32_t>(isqrt(squared))));
        }
    }
}

void Canvas::limb(Point from, Point to, int32_t radius, Rgb colour)
{
    radius = std::max(radius, 1);
    const int64_t ax = to.x - from.x;
    const int64_t ay = to.y - from.y;
    // Zero when both ends coincide; the limb then becomes a disc around `from`.
    const int64_t length2 = ax * ax + ay * ay;
    const int32_t left = std::min(from.x, to.x) - radius;
    const int32_t right = std::max(from.x, to.x) + radius;
    const int32_t top = std::min(from.y, to.y) - radius;
    const int32_t bottom = std::max(from.y, to.y) + radius;
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const int64_t px = x - from.x;
            const int64_t py = y - from.y;
            // The nearest point of the segment, as a fraction of it in 1/1024.
            const int64_t along = length2 == 0 ? 0 : std::clamp<int64_t>((px * ax + py * ay) * 1024 / length2, 0, 1024);
            // The offset from the nearest point of the axis. Because `along` is clamped to the
            // segment, pixels beyond an end measure from that end, which makes the round caps. For
            // an axis from (0, 0) to (10, 0), pixel (5, 2) has along 512 and offset (0, 2).
            const int64_t ox = px - ax * along / 1024;
            const int64_t oy = py - ay * along / 1024;
            const int64_t distance2 = ox * ox + oy * oy;
            if (distance2 > int64_t{radius} * radius) continue;
            // The distance in 1/256 of the radius; 65536 is 256 squared, moved inside the root to
            // keep precision. Distance 2 at radius 4 gives 128.
            const int64_t edge = isqrt(distance2 * 65536 / (int64_t{radius} * radius));
            // A cylinder lit from the left: the left side of the axis brighter.
            const int32_t side = ox < 0 ? 24 : -12;
            const int32_t lightness = 250 + side - static_cast<int32_t>(edge * edge / 1024);
            set(x, y, colour, rim_light(lightness, static_cast<int32_t>(edge)));
        }
    }
}

void Canvas::rect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour, int32_t top, int32_t bottom)
{
    for (int32_t row = 0; row < height; ++row) {
        // Dividing by height - 1 lets the last row reach `bottom` exactly; a single row takes
        // `top`, as the divisor would be zero.
        const int32_t lightness = height <= 1 ? top : top + (bottom - top) * row / (height - 1);
        for (int32_t column = 0; column < width; ++column) set(x + column, y + row, colour, lightness);
    }
}

void Canvas::polygon(const std::vector<Point>& corners, Rgb colour, int32_t top, int32_t bottom)
{
    if (corners.size() < 3) return;
    int32_t minY = corners[0].y;
    int32_t maxY = corners[0].y;
    for (const Point& corner : corners) {
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    for (int32_t y = minY; y <= maxY; ++y) {
        // The crossings of the row's centre line with the edges, left to right.
        std::vector<int32_t> crossings;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i];
            // The index wraps round, so the last corner joins the first and callers needn't repeat
            // it.
            const Point b = corners[(i + 1) % corners.size()];
            // An edge counts when just one of its ends lies at or above the row. A corner shared
            // by two edges is thus not counted wrongly, crossings come in pairs, and level edges
            // drop out, which keeps the division below from dividing by zero. The lowest row gets
            // no crossings and stays unpainted.
            if ((a.y <= y) == (b.y <= y)) continue;
            // The edge from (0, 31) to (10, 20) crosses row 25 at 0 + 10 * -6 / -11 = 5.
            crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        const int32_t lightness = maxY == minY ? top : top + (bottom - top) * (y - minY) / (maxY - minY);
        // Fills between the first and second crossing, the third and fourth, and so on, leaving
        // holes open. The right end is excluded, so shapes sharing an edge don't overlap there.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int32_t x = crossings[i]; x < crossings[i + 1]; ++x) set(x, y, colour, lightness);
    }
}

}  // namespace textures

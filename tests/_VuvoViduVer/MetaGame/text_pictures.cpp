#include "text_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace text_pictures {

std::vector<Square> placed(const GuiTextInstance::DrawnText& text)
{
    std::vector<Square> squares;
    const List<Vec3>& locations = text.node._imgLocationList;
    if (locations.is_null()) return squares;
    for (int32_t i = 0; i < locations.Count(); ++i) {
        const Vec3 location = locations[i];
        if (location.x == -1.0f && location.y == -1.0f) continue;
        const float x = text.topLeft.x + location.x * static_cast<float>(text.box.x);
        const float y = text.topLeft.y + location.y * static_cast<float>(text.box.y);
        const float half = location.z * static_cast<float>(text.box.x) / 2.0f;
        squares.push_back({static_cast<int32_t>(x - half), static_cast<int32_t>(y - half), static_cast<int32_t>(x + half),
                           static_cast<int32_t>(y + half)});
    }
    return squares;
}

testing::AssertionResult fills_its_line(const program_window::Picture& picture, const Square& square, int32_t lineHeight)
{
    const int32_t left = std::max(square.left, 0), right = std::min(square.right, picture.width);
    const int32_t top = std::max(square.top, 0), bottom = std::min(square.bottom, picture.height);
    if (left >= right || top >= bottom) return testing::AssertionFailure() << "the picture's square is off the window";
    // What lies behind the picture: the colour of most of the ring of pixels
    // just round its square (a picture may fill its square to the edges).
    std::map<uint32_t, int32_t> ring;
    const auto key = [](const fna::Color& c) { return static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | c.B; };
    const auto add = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) ++ring[key(picture.at(x, y))];
    };
    for (int32_t x = square.left - 1; x <= square.right; ++x) {
        add(x, square.top - 1);
        add(x, square.bottom);
    }
    for (int32_t y = square.top; y < square.bottom; ++y) {
        add(square.left - 1, y);
        add(square.right, y);
    }
    if (ring.empty()) return testing::AssertionFailure() << "the picture's square fills the window";
    const uint32_t behind =
        std::max_element(ring.begin(), ring.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    program_window::Box drawn;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            const fna::Color& c = picture.at(x, y);
            const int32_t difference = std::abs(c.R - static_cast<int32_t>(behind >> 16 & 0xFF)) +
                                       std::abs(c.G - static_cast<int32_t>(behind >> 8 & 0xFF)) +
                                       std::abs(c.B - static_cast<int32_t>(behind & 0xFF));
            if (difference < 48) continue;
            drawn.minX = std::min(drawn.minX, x);
            drawn.maxX = std::max(drawn.maxX, x);
            drawn.minY = std::min(drawn.minY, y);
            drawn.maxY = std::max(drawn.maxY, y);
        }
    if (drawn.maxX < 0) return testing::AssertionFailure() << "nothing drawn in the picture's square";
    const int32_t width = drawn.maxX - drawn.minX + 1, height = drawn.maxY - drawn.minY + 1;
    if (5 * width < 3 * lineHeight || 5 * height < 3 * lineHeight)
        return testing::AssertionFailure() << "the picture is " << width << " x " << height << " pixels on a line "
                                           << lineHeight << " pixels tall";
    return testing::AssertionSuccess();
}

}  // namespace text_pictures

/*
 * Measures, in window pixels, the pictures drawn inside a text. placed turns the text's stored
 * locations into squares, and such a square goes with a picture of the window to fills_its_line or
 * stands_apart. Both take the background colour from the ring of pixels round the square, count a
 * pixel as drawn when it differs enough from that colour, and return a gtest result whose failure
 * says what was found.
 */
#include "text_pictures.h"

#include "gui/gui_button_face_instance.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace text_pictures {

// Locations are fractions of the text's box: x and y give the centre, z the width relative to the
// box's width. With topLeft.x 100, box.x 400, location.x 0.25 and z 0.125, the centre falls at
// 200, half is 25 and the square spans 175 to 225.
std::vector<Square> placed(const GuiTextInstance::DrawnText& text)
{
    std::vector<Square> squares;
    const List<Vec3>& locations = text.node._imgLocationList;
    if (locations.is_null()) return squares;
    for (int32_t i = 0; i < locations.Count(); ++i) {
        const Vec3 location = locations[i];
        // An entry with both coordinates at -1 gets no square, so a later picture's index in the
        // result is lower than its index i here.
        if (location.x == -1.0f && location.y == -1.0f) continue;
        const float x = text.topLeft.x + location.x * static_cast<float>(text.box.x);
        const float y = text.topLeft.y + location.y * static_cast<float>(text.box.y);
        const float half = location.z * static_cast<float>(text.box.x) / 2.0f;
        // A key cap widened for its name is as tall as the square of one face.
        const auto& images = text.node.InsertableArray();
        const auto* button = !images.is_null() && i < images.Length()
                                 ? dynamic_cast<const GuiTextData::Insertable::Button*>(images[i].get())
                                 : nullptr;
        // half already includes the cap's widening, so dividing by the width ratio gives back the
        // height: half 30 at a ratio of 1.5 makes 20. Entries that are not buttons, or lie past
        // the end of the images, stay square.
        const float halfHeight = button ? half / key_cap_width(button->buttonAction, button->display) : half;
        squares.push_back({static_cast<int32_t>(x - half), static_cast<int32_t>(y - halfHeight), static_cast<int32_t>(x + half),
                           static_cast<int32_t>(y + halfHeight)});
    }
    return squares;
}

namespace {

// Alpha is left out: R 255, G 128, B 0 gives 0xFF8000. drawn_over unpacks the channels in this
// same order.
uint32_t key(const fna::Color& c) { return static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | c.B; }

// What lies behind the picture: the colour of most of the ring of pixels
// just round its square (a picture may fill its square to the edges); none
// when the square fills the window.
std::optional<uint32_t> behind(const program_window::Picture& picture, const Square& square)
{
    std::map<uint32_t, int32_t> ring;
    const auto add = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) ++ring[key(picture.at(x, y))];
    };
    // The two rows take in the corners and the side columns below leave them out, so no pixel
    // counts twice: a 10 x 10 square has a ring of 12 + 12 + 10 + 10 = 44.
    for (int32_t x = square.left - 1; x <= square.right; ++x) {
        add(x, square.top - 1);
        add(x, square.bottom);
    }
    for (int32_t y = square.top; y < square.bottom; ++y) {
        add(square.left - 1, y);
        add(square.right, y);
    }
    if (ring.empty()) return std::nullopt;
    // On a tie the lowest colour value wins, since the map is sorted and max_element returns the
    // first maximum.
    return std::max_element(ring.begin(), ring.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

// Whether the pixel is drawn over the background `back`, not merely an edge's faint blend.
bool drawn_over(const fna::Color& c, uint32_t back)
{
    // The channel differences are summed: over a background of 32, 32, 32, a pixel of 40, 40, 40
    // differs by 24 and is ignored, while 48, 48, 48 reaches 48 and counts.
    const int32_t difference = std::abs(c.R - static_cast<int32_t>(back >> 16 & 0xFF)) +
                               std::abs(c.G - static_cast<int32_t>(back >> 8 & 0xFF)) +
                               std::abs(c.B - static_cast<int32_t>(back & 0xFF));
    return difference >= 48;
}

}  // namespace

testing::AssertionResult fills_its_line(const program_window::Picture& picture, const Square& square, int32_t lineHeight)
{
    const int32_t left = std::max(square.left, 0), right = std::min(square.right, picture.width);
    const int32_t top = std::max(square.top, 0), bottom = std::min(square.bottom, picture.height);
    if (left >= right || top >= bottom) return testing::AssertionFailure() << "the picture's square is off the window";
    const std::optional<uint32_t> back = behind(picture, square);
    if (!back) return testing::AssertionFailure() << "the picture's square fills the window";
    // One box grows round the drawn pixels, so holes inside the picture count as covered. The test
    // on maxX after the loops needs the box to start with a negative maxX.
    program_window::Box drawn;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            if (!drawn_over(picture.at(x, y), *back)) continue;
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

// Finds the first and last drawn columns inside the square, then walks outward from each to the
// next drawn column or the end of the text's span.
testing::AssertionResult stands_apart(const program_window::Picture& picture, const Square& square, int32_t left,
                                      int32_t right, int32_t gap)
{
    const int32_t top = std::max(square.top, 0), bottom = std::min(square.bottom, picture.height);
    left = std::max(left, 0);
    right = std::min(right, picture.width);
    const std::optional<uint32_t> back = behind(picture, square);
    if (!back || top >= bottom) return testing::AssertionFailure() << "the picture's square is off the window";
    // Only the square's own rows are searched, so words on lines above or below it do not count as
    // neighbours.
    const auto inked = [&](int32_t x) {
        for (int32_t y = top; y < bottom; ++y)
            if (drawn_over(picture.at(x, y), *back)) return true;
        return false;
    };
    int32_t first = -1, last = -1;
    for (int32_t x = std::max(square.left, left); x < std::min(square.right, right); ++x)
        if (inked(x)) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0) return testing::AssertionFailure() << "nothing drawn in the picture's square";
    int32_t before = first - 1;
    while (before >= left && !inked(before)) --before;
    int32_t after = last + 1;
    while (after < right && !inked(after)) ++after;
    // Counts the empty columns strictly between: a picture starting at 50 with ink at 45 has 4.
    // When the walk ran past left, nothing is drawn on that side and no gap is asked for.
    if (before >= left && first - before - 1 < gap)
        return testing::AssertionFailure() << "the words on the left come within " << first - before - 1 << " pixels of the picture at "
                                           << first;
    if (after < right && after - last - 1 < gap)
        return testing::AssertionFailure() << "the words on the right come within " << after - last - 1 << " pixels of the picture at "
                                           << last;
    return testing::AssertionSuccess();
}

}  // namespace text_pictures

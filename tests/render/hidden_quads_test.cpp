// Which parts of quads later opaque quads paint over: drawn on a small grid
// of pixels as the rasteriser draws boxes (a pixel whose centre lies
// inside), every quad's shown part alone gives the very picture all the
// whole quads give, for quads at fractional places, opaque or not, partly
// off the target, copies side by side; and the plain cases leave out, cut,
// split or keep what they must.
#include "render/hidden_quads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using hidden_quads::OnTarget;
using hidden_quads::Pixels;
using hidden_quads::Shown;

constexpr int32_t side = 24;

bool reaches(const OnTarget& q, int32_t x, int32_t y)
{
    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
    return q.left <= cx && cx < q.right && q.top <= cy && cy < q.bottom;
}

// A part of the quad that shows, in pixels, as the cut quad is placed.
OnTarget part_of(const OnTarget& q, const Shown::Part& s)
{
    const float w = q.right - q.left, h = q.bottom - q.top;
    return {q.left + s.left * w, q.left + s.right * w, q.top + s.top * h, q.top + s.bottom * h, q.opaque};
}

// Each pixel's colour: an opaque quad puts its own, another mixes its own
// into what is there.
std::vector<uint32_t> picture(const std::vector<OnTarget>& quads, const std::vector<Shown>* shown, Pixels clip)
{
    std::vector<uint32_t> pixels(side * side, 7);
    for (size_t i = 0; i < quads.size(); ++i) {
        std::vector<OnTarget> drawn{quads[i]};
        if (shown != nullptr) {
            drawn.clear();
            for (int32_t p = 0; p < (*shown)[i].count; ++p) drawn.push_back(part_of(quads[i], (*shown)[i].parts[static_cast<size_t>(p)]));
        }
        for (const OnTarget& q : drawn)
            for (int32_t y = clip.y0; y < clip.y1; ++y)
                for (int32_t x = clip.x0; x < clip.x1; ++x)
                    if (reaches(q, x, y)) {
                        uint32_t& p = pixels[static_cast<size_t>(y * side + x)];
                        p = q.opaque ? static_cast<uint32_t>(i + 1) * 1000u : p * 31u + static_cast<uint32_t>(i);
                    }
    }
    return pixels;
}

std::vector<Shown> shown_of(const std::vector<OnTarget>& quads, Pixels clip)
{
    std::vector<Shown> shown(quads.size());
    std::vector<Pixels> covers(quads.size());
    hidden_quads::find(quads, clip, shown, covers);
    return shown;
}

TEST(HiddenQuads, TheShownPartsGiveThePictureOfTheWholeQuads)
{
    std::mt19937 random(88);
    std::uniform_real_distribution<float> place(-6.0f, side + 6.0f);
    const Pixels clip{2, 1, side - 3, side};
    int32_t hidden = 0, cut = 0, split = 0;
    for (int32_t round = 0; round < 400; ++round) {
        std::vector<OnTarget> quads;
        for (int32_t i = 0; i < 6; ++i) {
            float a = place(random), b = place(random), c = place(random), d = place(random);
            // Now and then on whole or half pixels, where rounding decides.
            if (i % 3 == 0) {
                a = std::round(a * 2) / 2, b = std::round(b * 2) / 2, c = std::round(c), d = std::round(d);
            }
            quads.push_back({std::min(a, b), std::max(a, b) + 0.25f, std::min(c, d), std::max(c, d) + 0.25f, random() % 3 != 0});
            // Copies of a layer: the rows (or columns) of the one before.
            if (i % 3 == 1) {
                quads[i].top = quads[i - 1].top, quads[i].bottom = quads[i - 1].bottom;
            } else if (i % 3 == 2 && round % 2 == 0) {
                quads[i].left = quads[i - 1].left, quads[i].right = quads[i - 1].right;
            }
        }
        const std::vector<Shown> shown = shown_of(quads, clip);
        for (const Shown& s : shown) {
            hidden += s.hidden();
            cut += !s.hidden() && !s.whole();
            split += s.count == 2;
        }
        ASSERT_EQ(picture(quads, nullptr, clip), picture(quads, &shown, clip)) << "round " << round;
    }
    EXPECT_GT(hidden, 100);
    EXPECT_GT(cut, 100);
    EXPECT_GT(split, 20);
}

TEST(HiddenQuads, LaterOpaqueQuadsHideCutOrKeepEarlierOnes)
{
    const Pixels clip{0, 0, 100, 50};
    const OnTarget all{-10, 110, -5, 60, true};
    using Part = Shown::Part;
    struct Case {
        const char* what;
        OnTarget earlier, later;
        std::vector<Part> expected;  // none: hidden
    };
    const Case cases[] = {
        {"inside a later one", {10, 20, 10, 20, true}, all, {}},
        {"inside where the target ends", {-40, 20, 10, 80, true}, {0, 30, 0, 50, true}, {}},
        {"under a later translucent one", {10, 20, 10, 20, true}, {-10, 110, -5, 60, false}, {Part{}}},
        {"its right half covered", {0.0f, 40.0f, 10.0f, 20.0f, false}, {20.3f, 90.0f, 0.0f, 50.0f, true}, {Part{0, 0.5f, 0, 1}}},
        {"its top covered", {10, 20, 0, 40}, {0, 50, -10, 10.7f, true}, {Part{0, 1, 11.0f / 40, 1}}},
        {"crossed in its middle", {10, 90, 10, 40}, {40, 60, 0, 50, true}, {Part{0, 0.375f, 0, 1}, Part{0.625f, 1, 0, 1}}},
        {"crossed in its middle the other way", {10, 30, 0, 40}, {0, 50, 10, 20, true}, {Part{0, 1, 0, 0.25f}, Part{0, 1, 0.5f, 1}}},
        {"covered at a corner only", {10, 30, 10, 30}, {20, 60, 20, 60, true}, {Part{}}},
    };
    for (const Case& c : cases) {
        const std::vector<Shown> shown = shown_of({c.earlier, c.later}, clip);
        ASSERT_EQ(shown[0].count, static_cast<int32_t>(c.expected.size())) << c.what;
        for (size_t p = 0; p < c.expected.size(); ++p) {
            EXPECT_FLOAT_EQ(shown[0].parts[p].left, c.expected[p].left) << c.what;
            EXPECT_FLOAT_EQ(shown[0].parts[p].right, c.expected[p].right) << c.what;
            EXPECT_FLOAT_EQ(shown[0].parts[p].top, c.expected[p].top) << c.what;
            EXPECT_FLOAT_EQ(shown[0].parts[p].bottom, c.expected[p].bottom) << c.what;
        }
        EXPECT_TRUE(shown[1].whole()) << c.what << ": nothing is drawn after the last";
    }
    // Drawn the other way round, the small one shows over the large one.
    const std::vector<Shown> reversed = shown_of({all, {10, 20, 10, 20, true}}, clip);
    EXPECT_TRUE(reversed[0].whole());
    // Two later copies side by side in the same rows hide what only both cover.
    const std::vector<Shown> pair = shown_of({{10, 90, 10, 40}, {-5, 50, 0, 50, true}, {50, 105, 0, 50, true}}, clip);
    EXPECT_TRUE(pair[0].hidden());
    const std::vector<Shown> apart = shown_of({{10, 90, 10, 40}, {-5, 49, 0, 50, true}, {51, 105, 0, 50, true}}, clip);
    EXPECT_FALSE(apart[0].hidden()) << "a column between them shows";
    // Two later quads cut from both sides, one after the other.
    const std::vector<Shown> both = shown_of({{0, 100, 0, 50}, {60, 120, -5, 60, true}, {-20, 30, -5, 60, true}}, clip);
    ASSERT_EQ(both[0].count, 1);
    EXPECT_FLOAT_EQ(both[0].parts[0].left, 0.30f);
    EXPECT_FLOAT_EQ(both[0].parts[0].right, 0.60f);
}

}  // namespace

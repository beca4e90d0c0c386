// The colour shortcuts of the GUI and decor draws give exactly what
// Color_s's own operations give, for every channel value.
#include "core/color_products.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ColorProducts, TheShortcutsGiveWhatTheOperationsGive)
{
    for (int32_t v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        const Color_s samples[] = {Color_s(b, 0, 255, 255), Color_s(255, b, 7, b), Color_s(b, b, b, 0),
                                   Color_s(1, 254, b, 128), Color_s(b, 100, 200, 255)};
        for (const Color_s c : samples) {
            EXPECT_EQ(tinted(Color_s::white, c), Color_s::white * c) << v;
            EXPECT_EQ(tinted(c, Color_s::white), c * Color_s::white) << v;
            EXPECT_EQ(tinted(c, Color_s(90, 180, 255, 128)), c * Color_s(90, 180, 255, 128)) << v;
            EXPECT_EQ(scaled(c, 1.0f), c * 1.0f) << v;
            EXPECT_EQ(scaled(c, 0.5f), c * 0.5f) << v;
            EXPECT_EQ(premultiplied(c), c.get_premultiplied()) << v;
        }
    }
}

}  // namespace

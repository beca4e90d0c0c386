/*
 * Fixes the channel arithmetic of Color_s to exact byte values: how floats become channels, and
 * which operations saturate, wrap or truncate. Colours are compared channel by channel through one
 * helper, and the packed forms as whole words, because the order of the channels differs between
 * them. The remaining cases cover conversions to and from the framework's types, gradients and the
 * text forms.
 */
#include "core/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expect_color(Color_s c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

}  // namespace

TEST(Color, PackedWords)
{
    // The packed word is alpha, red, green, blue from the high byte down; to_ABGR exchanges red
    // and blue.
    expect_color(Color_s(0x80FF0000u), 255, 0, 0, 128);
    const Color_s c(1, 2, 3, 4);
    EXPECT_EQ(static_cast<uint32_t>(c), 0x04010203u);
    EXPECT_EQ(c.to_ABGR(), 0x04030201u);
    // The argument takes the place of the colour's own alpha.
    EXPECT_EQ(c.to_ABGR(255), 0xFF030201u);
    // The hash is the packed word read as signed: 0xFFFF0000 is -65536.
    EXPECT_EQ(Color_s::red.GetHashCode(), -65536);
    expect_color(Color_s::pink, 203, 192, 255, 255);
    expect_color(Color_s::grey, 127, 127, 127, 255);
    expect_color(Color_s::blacken, 0, 0, 0, 63);
    expect_color(Color_s::orange, 237, 169, 0, 255);
    expect_color(Color_s::yellow, 255, 255, 0, 255);
    expect_color(Color_s::lightGrey, 211, 211, 211, 255);
    struct Named {
        Color_s colour;
        int r, g, b, a;
    };
    for (const Named& n : {Named{Color_s::white, 255, 255, 255, 255}, Named{Color_s::black, 0, 0, 0, 255},
                           Named{Color_s::green, 0, 255, 0, 255}, Named{Color_s::darkGreen, 0, 128, 0, 255},
                           Named{Color_s::blue, 0, 0, 255, 255}, Named{Color_s::cyan, 0, 255, 255, 255},
                           Named{Color_s::transparent, 0, 0, 0, 0}, Named{Color_s::razzleDazzleRose, 255, 64, 192, 255},
                           Named{Color_s::apple, 105, 181, 65, 255}, Named{Color_s::appleDark, 71, 170, 0, 255},
                           Named{Color_s::redText, 163, 21, 21, 255}}) {
        // The checks sit in a shared helper, so without the trace a failure would not tell which
        // colour it concerns.
        SCOPED_TRACE(n.colour.ToString());
        expect_color(n.colour, n.r, n.g, n.b, n.a);
    }
}

TEST(Color, ChannelRuleFromFloats)
{
    // Channels are limited to 0..1, multiplied by 255 and truncated: 0.5 gives 127.5, so 127.
    expect_color(Color_s(0.5f, 1.0f, -0.2f, 2.0f), 127, 255, 0, 255);
    // NaN becomes 0.
    expect_color(Color_s(std::nanf(""), 0.0f, 0.0f, 1.0f), 0, 0, 0, 255);
    expect_color(Color_s(Vec3(1, 0.5f, 0), 0.25f), 255, 127, 0, 63);
    const Color_s fromVec4 = Vec4(0, 1, 0, 1);
    EXPECT_EQ(fromVec4, Color_s::green);
    const Vec4 asVec4 = Color_s(255, 0, 51, 255);
    EXPECT_EQ(asVec4.z, 0.2f);
    const fna::Vector4 forShader = Color_s::white;
    EXPECT_EQ(forShader, (fna::Vector4{1, 1, 1, 1}));

    Color_s c = Color_s::black;
    c.set_FloatR(0.5f);
    c.set_FloatRgb({0, 0, 1});
    // Setting the three channels together overwrites the red set just before and leaves alpha
    // alone.
    expect_color(c, 0, 0, 255, 255);
    EXPECT_EQ(c.FloatRgb(), Vec3(0, 0, 1));
    c.set_FloatA(0.5f);
    EXPECT_EQ(c.a, 127);
    // Reading back does not restore the 0.5 that was set, since only the byte 127 is stored.
    EXPECT_EQ(c.FloatA(), 127 / 255.0f);
    EXPECT_FALSE(Color_s::black.IsZero());
    EXPECT_TRUE(Color_s::transparent.IsZero());
}

TEST(Color, FrameworkColourAndEquality)
{
    const fna::Color framework = Color_s(1, 2, 3, 4);
    EXPECT_EQ(framework, (fna::Color{1, 2, 3, 4}));
    const Color_s back = fna::Color{5, 6, 7, 8};
    expect_color(back, 5, 6, 7, 8);
    // The framework's packed word is the little-endian word of the bytes r, g, b, a.
    static_assert(sizeof(fna::Color) == 4 && sizeof(Color_s) == 4);
    EXPECT_EQ(Color_s(1, 2, 3, 4).to_ABGR(), 0x04030201u);

    EXPECT_TRUE(Color_s::red.Equals(Color_s(255, 0, 0, 255)));
    EXPECT_FALSE(Color_s::red.Equals(Color_s(255, 0, 0, 254)));
    // Equals accepts only another Color_s; the packed word and the framework colour with the same
    // channels are not equal to it.
    EXPECT_FALSE(Color_s::red.Equals(static_cast<uint32_t>(Color_s::red)));
    EXPECT_FALSE(Color_s::red.Equals(fna::Color{255, 0, 0, 255}));
    EXPECT_NE(Color_s::red, Color_s::blue);
}

TEST(Color, Arithmetic)
{
    // Addition stops at 255.
    expect_color(Color_s(200, 100, 50, 255) + Color_s(100, 100, 100, 10), 255, 200, 150, 255);
    // Subtraction wraps instead: 10 - 20 = -10 becomes 246, in alpha too.
    expect_color(Color_s(10, 20, 30, 40) - Color_s(20, 10, 30, 50), 246, 10, 0, 246);
    expect_color(Color_s(255, 200, 0, 255) * 0.5f, 127, 100, 0, 127);
    expect_color(Color_s(255, 128, 0, 255) * Color_s(255, 255, 255, 128), 255, 128, 0, 128);
    // Both colours are scaled and truncated before they are added, so alpha is 127 + 127 = 254.
    expect_color(Color_s::mix(Color_s::red, Color_s::blue, 0.5f), 127, 0, 127, 254);
    expect_color(Color_s(200, 100, 51, 9) / 0x103, 66, 33, 17, 3);  // only the low byte (3) divides
    // The low byte of 256 is 0, hence the division by zero.
    EXPECT_THROW(Color_s::white / 256, DivideByZeroException);
}

TEST(Color, PremultiplyDesaturateAndGradient)
{
    Color_s c(255, 200, 100, 128);
    c.premultiply_alpha();
    // Each channel is multiplied by alpha / 255 and truncated: 200 x 128 / 255 = 100.4 gives 100.
    expect_color(c, 128, 100, 50, 128);
    // The same colour channels, but with alpha 0.
    expect_color(Color_s(255, 200, 100, 128).get_additivePremult(), 128, 100, 50, 0);
    expect_color(Color_s::red.get_desaturated(), 76, 76, 76, 255);
    expect_color(Color_s::green.get_desaturated(), 150, 150, 150, 255);
    expect_color(Color_s::white.get_desaturated(), 255, 255, 255, 255);

    const Array<Color_s> redToBlue{Color_s::red, Color_s::blue};
    expect_color(Color_s::from_gradient(redToBlue, 0.25f), 255, 0, 0, 255);
    // With two colours, 0.25 still gives plain red while 0.75 is already an even blend.
    expect_color(Color_s::from_gradient(redToBlue, 0.75f), 127, 0, 127, 254);
    // Even at the end the channels come to 254, so the last colour is not reproduced exactly.
    expect_color(Color_s::from_gradient(redToBlue, 1.0f), 0, 0, 254, 254);
    // A gradient needs at least two colours; one or none throws.
    EXPECT_THROW(Color_s::from_gradient(Array<Color_s>{Color_s::red}, 0.5f), IndexOutOfRangeException);
    EXPECT_THROW(Color_s::from_gradient(Array<Color_s>(0), 0.5f), IndexOutOfRangeException);
}

TEST(Color, TextForms)
{
    EXPECT_EQ(Color_s(255, 128, 0, 255).ToString(), "255 128 0 255");
    Color_s c;
    c.yaml_deserialize("1, 2 3 4");
    expect_color(c, 1, 2, 3, 4);
    // A channel beyond a byte is refused, not wrapped.
    EXPECT_THROW(c.yaml_deserialize("0 0 0 256"), OverflowException);
    EXPECT_EQ(utils::to_string(Array<Color_s>{Color_s::white}), "[ffffffff,]");
    // Colours print as packed words in hexadecimal without leading zeros, each followed by a
    // comma: 0x00010203 becomes 10203.
    EXPECT_EQ(utils::to_string(Array<Color_s>{Color_s::transparent, Color_s(1, 2, 3, 0)}), "[0,10203,]");
    EXPECT_EQ(utils::to_string(Array<Color_s>(0)), "[]");
}

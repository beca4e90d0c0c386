/*
 * Checks what textures and effects store and which errors they raise, without drawing anything.
 * Each test builds its own device and hands it to the resources it creates. Texture data goes in
 * and comes back by level, with sizes compared exactly. Effects are built from declared parameter
 * and technique names, then looked up by name or index. Disposal comes last in a test, because
 * reading data or parameters afterwards throws.
 */
#include "framework/framework_effect.h"
#include "framework/framework_texture.h"

#include "support/declared_effect.h"

#include <gtest/gtest.h>

using fna::SurfaceFormat;

TEST(Texture2D, LevelsHaveTheirOwnSizesAndDataMustFitExactly)
{
    fna::GraphicsDevice device;
    fna::Texture2D texture(device, 5, 3, true, SurfaceFormat::Color);
    // Each side halves, rounding down but not below 1, and the chain ends once both sides are 1.
    EXPECT_EQ(texture.LevelCount(), 3);  // 5x3, 2x1, 1x1
    EXPECT_EQ(texture.level_width(1), 2);
    EXPECT_EQ(texture.level_height(1), 1);
    EXPECT_EQ(texture.level_byte_count(2), 4);

    // One element per pixel of level 0, 5 x 3 = 15. Each value differs, so the last one, 14 or
    // 0x0E, shows that the whole level made the trip.
    Array<uint32_t> pixels(15);
    for (int32_t i = 0; i < 15; ++i) pixels[i] = 0xFF000000u + static_cast<uint32_t>(i);
    texture.SetData(pixels);
    Array<uint32_t> back(15);
    texture.GetData(back);
    EXPECT_EQ(back[14], 0xFF00000Eu);

    // Level 1 is 2 x 1 pixels of 4 bytes, so 8 bytes fit and the 7 below are refused.
    std::vector<uint8_t> level1(8);
    texture.GetData(1, level1);
    EXPECT_EQ(level1, std::vector<uint8_t>(8, 0));  // never set: zero
    EXPECT_THROW(texture.SetData(1, std::vector<uint8_t>(7)), ArgumentException);
    // Four bytes would fit level 2, but index 3 is past the end, so the level is what gets
    // refused.
    EXPECT_THROW(texture.SetData(3, std::vector<uint8_t>(4)), ArgumentOutOfRangeException);
    EXPECT_THROW(texture.SetData(Array<uint32_t>()), NullReferenceException);

    texture.Dispose();
    // Disposing twice is allowed and changes nothing.
    texture.Dispose();
    EXPECT_TRUE(texture.IsDisposed());
    EXPECT_EQ(texture.Width() * texture.Height(), 15);  // still readable for memory accounting
    EXPECT_THROW(texture.GetData(back), InvalidOperationException);

    EXPECT_EQ(fna::Texture2D(device, 1, 1, true, SurfaceFormat::Dxt1).LevelCount(), 1);
    EXPECT_THROW(fna::Texture2D(device, 0, 1, false, SurfaceFormat::Color), ArgumentOutOfRangeException);
    // A side that is too large raises a different exception from one that is zero.
    EXPECT_THROW(fna::Texture2D(device, 1, 16385, false, SurfaceFormat::Color), NotSupportedException);
    EXPECT_THROW(fna::Texture2D(device, 1, 1, false, static_cast<SurfaceFormat>(-1)), ArgumentOutOfRangeException);
}

TEST(Effect, ParametersKeepTheLastValueOfTheirKind)
{
    fna::GraphicsDevice device;
    test_support::DeclaredEffect effect(device, {"Alpha", "Palette", "Offsets"});
    fna::EffectParameter* alpha = effect.Parameters()["Alpha"];
    ASSERT_NE(alpha, nullptr);
    // Index and name lead to the same object, not to two equal ones.
    EXPECT_EQ(&effect.Parameters()[0], alpha);
    EXPECT_EQ(effect.Parameters()["alpha"], nullptr);  // names are exact

    alpha->SetValue(0.25f);
    EXPECT_EQ(alpha->GetValueSingle(), 0.25f);
    // Reading as another kind throws instead of converting the number.
    EXPECT_THROW(alpha->GetValueBoolean(), InvalidCastException);
    fna::Matrix m;
    m.M41 = 3;
    // A parameter is not tied to the kind it first held: the matrix replaces the float.
    alpha->SetValue(m);
    EXPECT_EQ(alpha->GetValueMatrix(), m);

    Array<fna::Vector4> offsets{{1, 2, 3, 4}, {5, 6, 7, 8}};
    effect.Parameters()["Offsets"]->SetValue(offsets);
    offsets[0].X = 99;  // the parameter holds a copy
    EXPECT_EQ(effect.Parameters()["Offsets"]->GetValueVector4Array()[0].X, 1);

    auto palette = std::make_shared<fna::Texture2D>(device, 16, 1, false, SurfaceFormat::Color);
    effect.Parameters()["Palette"]->SetValue(palette);
    EXPECT_EQ(effect.Parameters()["Palette"]->GetValueTexture(), palette);

    effect.Dispose();
    EXPECT_THROW(effect.Parameters(), InvalidOperationException);
}

TEST(Effect, TechniquesStartAtTheFirstAndOnlyOwnOnesCanBeCurrent)
{
    fna::GraphicsDevice device;
    test_support::DeclaredEffect effect(device, {}, {{"Sprite", {"P0"}}, {"Outline", {"P0", "P1"}}});
    test_support::DeclaredEffect other(device, {}, {{"Sprite", {"P0"}}});
    EXPECT_EQ(effect.CurrentTechnique().Name(), "Sprite");
    fna::EffectTechnique* outline = effect.Techniques()["Outline"];
    ASSERT_NE(outline, nullptr);
    effect.set_CurrentTechnique(*outline);
    EXPECT_EQ(effect.CurrentTechnique().pass_count(), 2);
    EXPECT_EQ(effect.CurrentTechnique().pass("P1")->Name(), "P1");
    EXPECT_EQ(effect.CurrentTechnique().pass("P2"), nullptr);
    // The other effect's technique is also called "Sprite", so the refusal rests on which effect
    // owns it, not on its name.
    EXPECT_THROW(effect.set_CurrentTechnique(other.CurrentTechnique()), ArgumentException);
    // A missing pass name gives null, while an index past the last pass, here 2 of 0 and 1,
    // throws.
    EXPECT_THROW(effect.CurrentTechnique().pass(2), ArgumentOutOfRangeException);
}

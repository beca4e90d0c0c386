/*
 * Builds content files in memory and checks that the texture and shader proxies read them on
 * construction, close the stream, even after a failed shader read, and on Dispose both dispose and
 * let go of their graphics object.
 */
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"

#include "support/xnb_builder.h"

#include <gtest/gtest.h>

using namespace test_support;

TEST(TextureProxy, ReadsATextureGivesItsBoundsAndDisposesIt)
{
    auto stream = memory_stream(fna::texture_content_file(fna::SurfaceFormat::Color, 256, 128,
                                                          {level_pattern(fna::SurfaceFormat::Color, 256, 128, 1)}));
    TextureProxy proxy("Sprites/a", stream);
    EXPECT_FALSE(stream->CanRead());
    ASSERT_NE(proxy.Texture(), nullptr);
    EXPECT_EQ(proxy.Width(), 256);
    EXPECT_EQ(proxy.Height(), 128);
    EXPECT_EQ(proxy.Bounds(), (fna::Rectangle{0, 0, 256, 128}));

    // A second reference, taken before Dispose clears the proxy's own, keeps the texture alive so
    // that its disposed state can still be checked.
    auto texture = proxy.Texture();
    proxy.Dispose();
    EXPECT_EQ(proxy.Texture(), nullptr);
    EXPECT_TRUE(texture->IsDisposed());
    // With the texture gone, Width throws instead of still answering 256.
    EXPECT_THROW(proxy.Width(), NullReferenceException);
    EXPECT_EQ(TextureProxy().Texture(), nullptr);
}

TEST(ShaderProxy, ReadsAnEffectAndDisposesIt)
{
    auto stream = memory_stream(fna::effect_content_file({1, 2, 3}));
    ShaderProxy proxy("Shaders/a", stream);
    EXPECT_FALSE(stream->CanRead());
    ASSERT_NE(proxy.Effect(), nullptr);
    EXPECT_EQ(proxy.Techniques().Count(), 0);
    auto effect = proxy.Effect();
    proxy.Dispose();
    EXPECT_EQ(proxy.Effect(), nullptr);
    EXPECT_TRUE(effect->IsDisposed());
}

TEST(ShaderProxy, ABrokenContentFileRaisesTheReadersErrorAndClosesTheStream)
{
    auto stream = memory_stream({'X', 'N', 'B'});
    // The throw leaves no proxy behind, so the stream has to be closed before the constructor's
    // exception gets out.
    EXPECT_THROW(ShaderProxy("Shaders/a", stream), Exception);
    EXPECT_FALSE(stream->CanRead());
}

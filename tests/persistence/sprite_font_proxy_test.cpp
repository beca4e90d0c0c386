/*
 * Builds font proxies from in-memory content files and checks that loading leaves the stream
 * closed, whether it ends in a font or in an error.
 */
#include "persistence/sprite_font_proxy.h"

#include "support/xnb_builder.h"

#include <gtest/gtest.h>

using namespace test_support;

TEST(SpriteFontProxy, KeepsTheFontAndClosesTheStream)
{
    auto stream = memory_stream(fna::sprite_font_content_file(sample_sprite_font()));
    SpriteFontProxy proxy("Default/SpriteFontProxy", stream);
    ASSERT_NE(proxy.SpriteFont(), nullptr);
    EXPECT_EQ(proxy.SpriteFont()->Characters().size(), 2u);
    EXPECT_EQ(proxy.SpriteFont()->LineSpacing(), 6);
    EXPECT_FALSE(stream->CanRead());

    // This second reference keeps the font reachable after Dispose clears the proxy's own, so its
    // texture can still be examined.
    auto font = proxy.SpriteFont();
    proxy.Dispose();
    EXPECT_EQ(proxy.SpriteFont(), nullptr);
    EXPECT_FALSE(font->Texture()->IsDisposed());  // forgotten, not disposed

    EXPECT_EQ(SpriteFontProxy().SpriteFont(), nullptr);
}

TEST(SpriteFontProxy, AStreamWithoutAFontRaisesTheReadersErrorAndIsClosed)
{
    auto stream = memory_stream(fna::texture_content_file(fna::SurfaceFormat::Alpha8, 1, 1, {{1}}));
    try {
        SpriteFontProxy proxy("GUI/Fonts/FntDefault", stream);
        FAIL();
    } catch (const Exception& e) {
        // Searching backwards from position 0 can match just at the start, so a result of 0 means
        // the message begins with this text; whatever follows the reader's name is left open.
        EXPECT_EQ(e.message().rfind("Error loading \"GUI/Fonts/FntDefault\". Found content of the reader "
                                    "Microsoft.Xna.Framework.Content.Texture2DReader",
                                    0),
                  0u)
            << e.message();
    }
    EXPECT_FALSE(stream->CanRead());
}

/*
 * Reads assets through one shared content manager, giving each read its own stream, and expects
 * that stream closed and the manager's stream slot null afterwards, whether the read succeeds or
 * throws.
 */
#include "framework/content_manager.h"

#include "support/xnb_builder.h"

#include <gtest/gtest.h>

using namespace test_support;

TEST(CustomContentManager, ReadsFromTheSlotThenClosesTheStreamAndClearsTheSlot)
{
    auto& manager = platform_strict::contentManager;
    auto good = memory_stream(fna::texture_content_file(fna::SurfaceFormat::Alpha8, 2, 1, {{5, 6}}));
    auto texture = manager.read_asset<fna::Texture2D>("blank", good);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(&texture->GraphicsDevice(), &manager.GraphicsDevice());
    EXPECT_FALSE(good->CanRead());
    EXPECT_EQ(manager.stream, nullptr);

    // Three bytes hold only the start of a header, so the read fails midway with the stream
    // already in the slot.
    auto bad = memory_stream({'X', 'N', 'B'});
    EXPECT_THROW(manager.read_asset<fna::Effect>("shader", bad), IOException);
    EXPECT_FALSE(bad->CanRead());  // closed on failure too
    EXPECT_EQ(manager.stream, nullptr);

    EXPECT_THROW(manager.read_asset<fna::Effect>("shader", nullptr), ArgumentNullException);
    try {
        // ReadAsset takes no stream, so it depends on the slot, which the earlier reads left null.
        manager.ReadAsset<fna::Texture2D>("blank", &platform_strict::CustomContentManager::recordDisposable);
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.message(), "Error loading \"blank\". The content manager has no stream to read it from.");
    }
}

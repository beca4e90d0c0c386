// Every button picture the sample's global assets name (the pads' buttons,
// the arrows and the key cap, which texts' prompts and the hints show) is
// painted clear of its left and right sides, so the words beside it on a
// line keep their distance from it.

#include "framework/framework_texture.h"
#include "persistence/asset_ref.h"
#include "persistence/reflection.h"
#include "persistence/texture_proxy.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/sprite_data.h"
#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether every pixel of the columns [from, to) of `part` of the texture is transparent.
bool clear_columns(const fna::Texture2D& texture, const IntRect_s& part, int32_t from, int32_t to)
{
    const std::span<const uint8_t> bytes = texture.level_bytes(0);
    for (int32_t y = part.y; y < part.y + part.height; ++y)
        for (int32_t x = part.x + from; x < part.x + to; ++x)
            if (bytes[static_cast<size_t>((y * texture.Width() + x) * 4 + 3)] != 0) return false;
    return true;
}

}  // namespace

TEST(SampleGameFolder, EveryButtonPictureIsPaintedClearOfItsSides)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    run_in_fresh_process([&] {
        open_sample_folder(data);
        const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
        ASSERT_TRUE(globals);
        int32_t pictures = 0;
        for (const reflection::Member_s& member : reflection::get_member_array(box(globals), false)) {
            const std::string name = member.Name().str();
            if (name.rfind("guiButton_", 0) != 0) continue;
            const std::optional<IAssetRef> reference = IAssetRef::of(member.get_value(box(globals)));
            if (!reference || String::IsNullOrEmpty(reference->Path())) continue;
            SCOPED_TRACE(name);
            const std::shared_ptr<SpriteData> sprite = AssetRef_s<SpriteData>(reference->Path()).get();
            ASSERT_TRUE(sprite);
            ASSERT_FALSE(sprite->quadArray.is_null());
            for (SpriteData::Quad_s& quad : sprite->quadArray) {
                const std::shared_ptr<TextureProxy> proxy = quad.texture.get();
                ASSERT_TRUE(proxy && proxy->Texture());
                const fna::Texture2D& texture = *proxy->Texture();
                ASSERT_EQ(texture.Format(), fna::SurfaceFormat::Color);
                const IntRect_s& part = quad.sourceRect;
                const int32_t side = part.width / 32 > 0 ? part.width / 32 : 1;  // a pixel of the painted 32
                EXPECT_TRUE(clear_columns(texture, part, 0, side)) << "painted up to its left side";
                EXPECT_TRUE(clear_columns(texture, part, part.width - side, part.width)) << "painted up to its right side";
            }
            ++pictures;
        }
        EXPECT_GE(pictures, 30) << "the pads' buttons, the arrows and the key cap";
    });
}

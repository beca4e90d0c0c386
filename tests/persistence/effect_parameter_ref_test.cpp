/*
 * Checks a reference that names a shader by path and one of its parameters by name, and looks both
 * up through the asset cache when used. cache_shader puts an effect with chosen parameters into
 * the cache; the test then writes through the reference and reads the value back from that effect.
 * Unloading and caching again under the same path shows that a reference outlives the effect it
 * first found.
 */
#include "persistence/effect_parameter_ref.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "framework/content_manager.h"

#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/declared_effect.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The returned effect is the one inside the cached proxy, so a caller can read what a reference
// wrote. The entry is keyed by path and ShaderProxy type, the same pair that unload is given
// later.
std::shared_ptr<fna::Effect> cache_shader(const std::string& path, const std::vector<std::string>& parameters)
{
    auto proxy = std::make_shared<ShaderProxy>();
    proxy->effect = std::make_shared<DeclaredEffect>(platform_strict::contentManager.GraphicsDevice(), parameters);
    asset_cache::add_asset_object(AssetId_s(path, type_of<ShaderProxy>()), box(proxy));
    return proxy->effect;
}

}  // namespace

TEST(EffectParameterRef, SetsTheNamedParameterAndFindsTheReloadedShader)
{
    install_asset_record_model();
    const auto first = cache_shader("Shaders/params", {"fade", "tint"});
    EffectParameterRef_s fade("Shaders/params", "fade");
    fade.set_value(0.5f);
    EXPECT_EQ(first->Parameters()["fade"]->GetValueSingle(), 0.5f);

    EffectParameterRef_s missing("Shaders/params", "nothing");
    EXPECT_EQ(missing.RawEffectParameter(), nullptr);
    // Writing to a parameter the effect lacks does nothing and raises no error.
    missing.set_value(true);
    missing.set_value(fna::Vector2{1, 2});
    EXPECT_THROW(first->Parameters()["tint"]->GetValueBoolean(), InvalidCastException);  // untouched
    // The miss is remembered, yet a name the effect declares later is found.
    EXPECT_EQ(missing.RawEffectParameter(), nullptr);
    // Declaring an unrelated name must not turn the miss into a hit; declaring the wanted one
    // must.
    static_cast<DeclaredEffect&>(*first).declare_parameter("later");
    EXPECT_EQ(missing.RawEffectParameter(), nullptr);
    static_cast<DeclaredEffect&>(*first).declare_parameter("nothing");
    ASSERT_NE(missing.RawEffectParameter(), nullptr);
    missing.set_value(0.75f);
    EXPECT_EQ(first->Parameters()["nothing"]->GetValueSingle(), 0.75f);

    // Unloading disposes the effect; the reference then finds the new one,
    // and looks again for a name the old one lacked.
    EffectParameterRef_s tint("Shaders/params2", "tint");
    cache_shader("Shaders/params2", {"fade"});
    EXPECT_EQ(tint.RawEffectParameter(), nullptr);
    asset_cache::unload("Shaders/params", type_of<ShaderProxy>());
    asset_cache::unload("Shaders/params2", type_of<ShaderProxy>());
    EXPECT_TRUE(first->IsDisposed());
    const auto second = cache_shader("Shaders/params", {"fade"});
    fade.set_value(0.25f);
    EXPECT_EQ(second->Parameters()["fade"]->GetValueSingle(), 0.25f);
    const auto withTint = cache_shader("Shaders/params2", {"fade", "tint"});
    tint.set_value(0.5f);
    EXPECT_EQ(withTint->Parameters()["tint"]->GetValueSingle(), 0.5f);
}

TEST(EffectParameterRef, AShaderTheCacheCannotLoadFailsOnFirstUse)
{
    install_asset_record_model();
    DataFolder folder;
    folder.pin();
    // Construction stands outside the throw check: with no such shader in the pinned folder, the
    // error comes from the first write.
    EffectParameterRef_s ref("Shaders/absent", "fade");
    EXPECT_THROW(ref.set_value(1.0f), Exception);
}

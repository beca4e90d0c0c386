/*
 * Defines the asset module's types for the record model and enters them in two lists, one for
 * reflection and one for protobuf.
 */
#include "persistence/asset_registration.h"

#include "persistence/asset_dependency_cache_data.h"
#include "persistence/asset_id.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/shader_proxy.h"
#include "persistence/sprite_font_proxy.h"
#include "persistence/texture_proxy.h"
#include "persistence/type_definition.h"
#include "sound_engine/wwise.h"

KEX_DEFINE_TYPES(TextureProxy, ShaderProxy, SpriteFontProxy, Wwise::SoundBankDummyAsset, AssetId_s,
                 AssetDependencyCacheData, AssetDependencyCacheData::Dependencies_s,
                 AssetDependencyCacheData::StringAssetId_s)

void register_asset_record_types()
{
    // These are the same eight types as in the definition above. AssetId_s is included because
    // AssetId_s::Equals compares a boxed value's type with its descriptor.
    reflection::register_types<TextureProxy, ShaderProxy, SpriteFontProxy, Wwise::SoundBankDummyAsset, AssetId_s,
                               AssetDependencyCacheData, AssetDependencyCacheData::Dependencies_s,
                               AssetDependencyCacheData::StringAssetId_s>();
}

void register_asset_proto_types()
{
    // Six of the eight types: AssetId_s has no persisted members and is left out, as is
    // Wwise::SoundBankDummyAsset.
    register_proto_types<TextureProxy, ShaderProxy, SpriteFontProxy, AssetDependencyCacheData,
                         AssetDependencyCacheData::Dependencies_s, AssetDependencyCacheData::StringAssetId_s>();
}

#include "schema/asset_kind_registration.h"

#include "persistence/asset_ref.h"
#include "persistence/member_marks.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/asset_record_kinds.h"
#include "schema/global_assets_data.h"

KEX_DEFINE_TYPES(LocalizationData, GlobalAssetsData)
KEX_DEFINE_TYPES(ControllerRumbleData)
// LevelObject, LevelData, DecorData and SurvivalConfigData are defined with
// their families (schema/level_registration.cpp, schema/decor/,
// schema/survival/), the sprite kinds with theirs (schema/sprite_registration.cpp),
// FeedbackData and FullScreenEffectData with the feedback family
// (schema/feedback_registration.cpp), ExtrasScreenData with the extras family
// (schema/extras_screen_registration.cpp).

void register_asset_kind_record_types()
{
    reflection::register_types<AnimatedSpriteData, LevelObject, LocalizationData, SpriteData, GlobalAssetsData>();
    // Kinds that other records reference, whose families do not register them yet.
    reflection::register_types<ControllerRumbleData, DecorData, LevelData,
                               SpriteDrawerData, SurvivalConfigData>();
    register_member_marks<GlobalAssetsData>();
}

void register_asset_kind_proto_types()
{
    // Constructed references are value records of their own, one per asset
    // kind that persisted records name (not listed as types of the module).
    register_proto_types<AnimatedSpriteData, LevelObject, LocalizationData,
                         SpriteData, GlobalAssetsData,
                         AssetRef_s<AnimatedSpriteData>, AssetRef_s<BtNodeData>, AssetRef_s<CharacterData>,
                         AssetRef_s<DestroyableObjectData>, AssetRef_s<FeedbackData>, AssetRef_s<GlobalAssetsData>,
                         AssetRef_s<GuiNodeData>, AssetRef_s<LevelObject>, AssetRef_s<LocalizationData>,
                         AssetRef_s<MetaFont>, AssetRef_s<ShaderProxy>, AssetRef_s<SpriteData>,
                         AssetRef_s<SpriteFontProxy>, AssetRef_s<TextureProxy>, AssetRefOrInline_s<BtNodeData>>();
    register_proto_types<ControllerRumbleData, DecorData, LevelData,
                         SpriteDrawerData, SurvivalConfigData, AssetRef_s<ActivableData>, AssetRef_s<BallData>,
                         AssetRef_s<ControllerRumbleData>,
                         AssetRef_s<DamageAreaData>, AssetRef_s<DamageWallData>, AssetRef_s<DecorData>,
                         AssetRef_s<ExtrasScreenData>, AssetRef_s<FullScreenEffectData>, AssetRef_s<GameplayConfigData>,
                         AssetRef_s<HazardData>, AssetRef_s<LevelData>, AssetRef_s<PickupData>, AssetRef_s<ProjectileData>,
                         AssetRef_s<RobotData>, AssetRef_s<SpriteDrawerData>, AssetRef_s<SurvivalConfigData>,
                         AssetRefOrInline_s<ControllerRumbleData>, AssetRefOrInline_s<FullScreenEffectData>>();
}

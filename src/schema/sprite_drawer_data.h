#pragma once
// SpriteDrawerData: the fourteen shaders sprites are drawn with, a data asset
// named by the meta-game configuration. A new record names the shipped
// shaders, so a stored drawer only needs the paths it changes. The field
// numbers are the stored ones, not the order of the members.

#include "persistence/asset_ref.h"
#include "persistence/record.h"
#include "persistence/shader_proxy.h"

class SpriteDrawerData {
public:
    AssetRef_s<ShaderProxy> simpleEffect{String("shader/simpleeffect")};
    AssetRef_s<ShaderProxy> rimLight{String("shader/rimlight")};
    AssetRef_s<ShaderProxy> shadowSimple{String("shader/shadowsimple")};
    AssetRef_s<ShaderProxy> reflect{String("shader/reflect")};
    AssetRef_s<ShaderProxy> glow{String("shader/glow")};
    AssetRef_s<ShaderProxy> shield{String("shader/shield")};
    AssetRef_s<ShaderProxy> eliteShield{String("shader/eliteshield")};
    AssetRef_s<ShaderProxy> skewFill{String("shader/skewfill")};
    AssetRef_s<ShaderProxy> slice2{String("shader/slice2")};
    AssetRef_s<ShaderProxy> stageFade{String("shader/stagefade")};
    AssetRef_s<ShaderProxy> palettize{String("shader/palettize")};
    AssetRef_s<ShaderProxy> post{String("shader/post")};
    AssetRef_s<ShaderProxy> text{String("shader/text")};
    AssetRef_s<ShaderProxy> rotatingAlpha{String("shader/rotatingalpha")};
};
KEX_CLASS(SpriteDrawerData,
    KEX_FIELD(1, simpleEffect),
    KEX_FIELD(2, shadowSimple),
    KEX_FIELD(3, rimLight),
    KEX_FIELD(4, glow),
    KEX_FIELD(5, shield),
    KEX_FIELD(6, skewFill),
    KEX_FIELD(7, slice2),
    KEX_FIELD(8, stageFade),
    KEX_FIELD(9, palettize),
    KEX_FIELD(10, reflect),
    KEX_FIELD(11, post),
    KEX_FIELD(12, eliteShield),
    KEX_FIELD(13, text),
    KEX_FIELD(14, rotatingAlpha),
    KEX_PROTO_ROOT)

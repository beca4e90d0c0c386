#pragma once
// The sprite drawer in use (the meta-game configuration's `spriteDrawer`)
// and the framework effect of one of its shaders; none when the
// configuration, the drawer or the shader is missing. Resolving raises the
// asset cache's errors for a named asset that cannot be loaded. Main thread;
// allocates nothing once resolved.

#include "persistence/asset_ref.h"
#include "persistence/shader_proxy.h"
#include "schema/sprite_drawer_data.h"

#include <memory>

std::shared_ptr<SpriteDrawerData> sprite_drawer_in_use();
std::shared_ptr<fna::Effect> sprite_drawer_effect(AssetRef_s<ShaderProxy> SpriteDrawerData::*shader);

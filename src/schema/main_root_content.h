#pragma once
// main_ (the shell's `main` service; `main` is taken by the program's entry
// function): the program's entry to its root content and to text. This part:
// the root configuration record "MetaGameConfig" and the records hanging
// from it, each reference resolved on the way (raising the asset cache's
// errors when an asset is missing). The reference re-resolves itself
// whenever the asset cache's version changes.
//
// Main thread; a call with nothing changed allocates nothing.

#include "persistence/asset_ref.h"
#include "persistence/background_loading.h"
#include "schema/meta_game_config_data.h"

#include <memory>

namespace main_ {

extern AssetRef_s<MetaGameConfigData> metaGameConfigRef;

std::shared_ptr<MetaGameConfigData> get_MetaGameConfig();
std::shared_ptr<GlobalAssetsData> get_Globals();
std::shared_ptr<GraphicsConfigData> get_GraphicsConfig();
std::shared_ptr<SurvivalConfigData> get_SurvivalConfig();

// The loading walk's rule (asset_cache::makeDependencySkip, installed by the
// program): the animated sprites of a character the configuration lists as
// playable are left out, as they load with the player's choice. Reads the
// configuration on the main thread; the rule holds that record.
asset_cache::DependencySkip playable_character_sprites_skip();

}  // namespace main_

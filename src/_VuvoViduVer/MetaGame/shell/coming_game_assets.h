#pragma once
// The assets a game about to start needs, which its loading screen brings
// into memory in the background (GameScreen::start_loading), so that no
// fighter's, foe's or level's texture is read from disk once the fight runs.
// In order: the meta-game configuration; with a game mode, its level; the
// foes and weapons of the survival level the gameplay facade holds; free
// training's six chosen spawnables; each playing slot's character with the
// sprite of its skin (the loading walk leaves playable characters'
// sprites out, as only the chosen skin is needed). Without a game mode only
// the configuration.
//
// Reads the meta-game state and configuration. Main thread only.

#include "core/array.h"
#include "persistence/asset_id.h"

class MetaGameGlobalState;

namespace program {

Array<AssetId_s> coming_game_assets(const MetaGameGlobalState* state);

}  // namespace program

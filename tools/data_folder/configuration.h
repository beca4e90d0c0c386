#pragma once
// The sample game's configuration records:
//   "MetaGameConfig"  the root configuration: the playable characters (the
//                     sample game's fighters), the story's tier (its two
//                     stages) and difficulty, the challenges' tiers and
//                     difficulty (levels_challenges.h), free training's stage (the
//                     training arena), the versus arena (the intro video is the
//                     video family's, video.h), and
//                     through the folder's "dependencies" every asset the
//                     game loads at start-up;
//   "GlobalAssets"    the global assets (the layouts the screens open, named
//                     by the layouts' family; what else they name is
//                     global_assets_content.h's);
//   "GraphicsConfig"  the graphics tuning at its defaults, with each player's colour;
//   "Shader/SpriteDrawer" the sprite drawer every sprite draws through, and
//                     the fourteen shader files it names (their code is a
//                     placeholder: our backends never read it);
//   "blank"           the one-pixel white texture.
//
// Needs the record model installed. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/global_assets_data.h"
#include "schema/meta_game_config_data.h"

#include <memory>

namespace configuration {

// The root configuration, before the families add to it.
std::shared_ptr<MetaGameConfigData> root_configuration();
// Files the root configuration, the global assets and the rest above.
void add_configuration(data_folder::FolderContents& contents, const std::shared_ptr<MetaGameConfigData>& root,
                       const std::shared_ptr<GlobalAssetsData>& globals);

}  // namespace configuration

/*
 * Assembles the sample game's root configuration and files it with the records and files that go
 * beside it. root_configuration gathers the parts from the fighter, level and training families;
 * add_configuration then takes that record, together with the global assets, and puts them into
 * the folder contents. It reads the sprite drawer's path from the root, so the root has to be
 * complete in that respect before the call.
 */
#include "data_folder/configuration.h"

#include "data_folder/fighters.h"
#include "data_folder/levels.h"
#include "data_folder/levels_challenges.h"
#include "data_folder/levels_versus.h"
#include "data_folder/sample_stage.h"
#include "data_folder/training.h"
#include "framework/content_writer.h"
#include "framework/framework_shader_layout.h"
#include "schema/graphics_config_data.h"
#include "schema/sprite_drawer_data.h"

#include <string>
#include <vector>

namespace configuration {

std::shared_ptr<MetaGameConfigData> root_configuration()
{
    auto root = std::make_shared<MetaGameConfigData>();
    root->playableCharacterArray = fighters::playable_characters();
    std::vector<std::shared_ptr<MetaGameConfigData::ChallengeTier>> tiers = levels_challenges::challenge_tiers();
    // The story goes in front as tier 0, so the first challenge tier is tier 1, the number its
    // CHALLENGE_NAME_1_ texts carry.
    tiers.insert(tiers.begin(), levels::story_tier());
    root->challengeTierArray = Array<std::shared_ptr<MetaGameConfigData::ChallengeTier>>::from(tiers);
    root->defaultChallengeDifficulty = levels_challenges::challenge_difficulty();
    root->freeTrainingStage.set_Path(String(training::arenaPath));
    root->trainingStageArray = training::lessons();
    root->freeTrainingSpawnableArray = training::spawnables();
    root->versusArenaArray = {levels_versus::arena()};
    root->campaignDifficultyModeArray = {sample_stage::story_difficulty()};
    return root;
}

void add_configuration(data_folder::FolderContents& contents, const std::shared_ptr<MetaGameConfigData>& root,
                       const std::shared_ptr<GlobalAssetsData>& globals)
{
    // The root configuration is what the others are needed by, not one of them.
    contents.records.push_back(data_container::record_entry(contents.root.assetPath, box(root)));
    contents.add<GlobalAssetsData>("GlobalAssets", globals);
    // Each player's colour: the cursors and panels of character selection, the arrows over the fighters.
    auto graphics = std::make_shared<GraphicsConfigData>();
    graphics->gamepadColorByPlayerId = {Color_s(220, 60, 60, 255), Color_s(60, 110, 230, 255), Color_s(60, 190, 90, 255),
                                        Color_s(230, 190, 40, 255)};
    contents.add<GraphicsConfigData>("GraphicsConfig", graphics);
    // Filed under the path the root itself names, so the reference and the file cannot drift
    // apart.
    contents.add<SpriteDrawerData>(root->spriteDrawer.Path().str(), std::make_shared<SpriteDrawerData>());
    // Shader files are plain (not deflated) content files.
    const data_folder::Bytes placeholderCode = {'K', 'E', 'X', '4'};
    // Each layout gives two entries: a dependency under the bare path, and a file under the same
    // path with ".xnb" added.
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts()) {
        contents.root.dependencies.emplace_back(std::string(layout.path), "ShaderProxy");
        contents.files.emplace_back(std::string(layout.path) + ".xnb", fna::effect_content_file(placeholderCode));
    }
    // One pixel in the Color format takes four bytes; with all of them 255 it is opaque white.
    contents.add_texture(sample_stage::texturePath,
                         fna::texture_content_file(fna::SurfaceFormat::Color, 1, 1, {data_folder::Bytes(4, 255)}));
}

}  // namespace configuration

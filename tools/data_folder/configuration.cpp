#include "data_folder/configuration.h"

#include "data_folder/fighters.h"
#include "data_folder/levels.h"
#include "data_folder/levels_versus.h"
#include "data_folder/sample_stage.h"
#include "data_folder/training.h"
#include "framework/content_writer.h"
#include "framework/framework_shader_layout.h"
#include "persistence/proto_levels.h"
#include "schema/feedback_data.h"
#include "schema/graphics_config_data.h"
#include "schema/sprite_drawer_data.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace configuration {

namespace {

// The global assets name the feedbacks of play (a death, a jump, a grab
// struggle, an extra continue, the menus' sounds) by default paths. The
// sample game has no art or sound for them, but a named asset missing from
// the folder stops the game the first time play reaches it: each path gets
// one empty feedback, which shows and sounds nothing.
void add_global_feedbacks(data_folder::FolderContents& contents, const GlobalAssetsData& globals)
{
    std::vector<std::string> paths;
    for (const data_container::Entry& entry : contents.records) paths.push_back(entry.assetPath);
    record_decl::for_each_member(proto_levels::decl<GlobalAssetsData>.members, [&](const auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        if constexpr (!M::is_property && std::is_same_v<typename M::value_type, AssetRef_s<FeedbackData>>) {
            const std::string path = (globals.*M::pointer).Path().str();
            if (path.empty() || std::find(paths.begin(), paths.end(), path) != paths.end()) return;
            paths.push_back(path);
            contents.add<FeedbackData>(path, std::make_shared<FeedbackData>());
        }
    });
}

}  // namespace

std::shared_ptr<MetaGameConfigData> root_configuration()
{
    auto root = std::make_shared<MetaGameConfigData>();
    root->playableCharacterArray = fighters::playable_characters();
    root->challengeTierArray = {levels::story_tier()};
    root->freeTrainingStage.set_Path(String(training::arenaPath));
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
    add_global_feedbacks(contents, *globals);
    contents.add<GraphicsConfigData>("GraphicsConfig", std::make_shared<GraphicsConfigData>());
    contents.add<SpriteDrawerData>(root->spriteDrawer.Path().str(), std::make_shared<SpriteDrawerData>());
    // Shader files are plain (not deflated) content files.
    const data_folder::Bytes placeholderCode = {'K', 'E', 'X', '4'};
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts()) {
        contents.root.dependencies.emplace_back(std::string(layout.path), "ShaderProxy");
        contents.files.emplace_back(std::string(layout.path) + ".xnb", fna::effect_content_file(placeholderCode));
    }
    contents.add_texture(sample_stage::texturePath,
                         fna::texture_content_file(fna::SurfaceFormat::Color, 1, 1, {data_folder::Bytes(4, 255)}));
}

}  // namespace configuration

// The folder the data-folder tool writes is whole: starting from the root
// configuration's dependency list and every record of the folder (the
// global assets, every fighter, level, layout and survival configuration),
// every asset they name, and every asset any loaded record refers to, loads
// through the asset cache with no data error logged. The program then runs headless on it for a minute of
// frames and ends cleanly.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_ref.h"
#include "persistence/reflection.h"
#include "persistence/texture_proxy.h"
#include "schema/asset_record_kinds.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/meta_game_config_data.h"
#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

using Id = std::pair<std::string, const Type*>;

// Every asset reference inside `obj` with a path, depth first.
void collect_references(const Object& obj, std::deque<Id>& found)
{
    if (obj.is_null() || reflection::is_primitive(obj.type())) return;
    const Type* type = obj.type();
    if (reflection::is_dictionary(type)) {
        std::vector<std::pair<Object, Object>> entries;
        type->ops.entries(obj.data(), entries);
        for (const auto& entry : entries) collect_references(entry.second, found);
        return;
    }
    if (reflection::is_list(type)) {
        const int32_t count = type->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) collect_references(type->ops.get_at(obj.data(), i), found);
        return;
    }
    if (const std::optional<IAssetRef> reference = IAssetRef::of(obj)) {
        if (!String::IsNullOrEmpty(reference->Path())) found.emplace_back(reference->Path().str(), reference->Type());
        return;
    }
    for (const reflection::Member_s& member : reflection::get_member_array(obj, false))
        collect_references(member.get_value(obj), found);
}

}  // namespace

TEST(SampleGameFolder, EveryAssetAnyRecordNamesLoadsWithoutADataError)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    run_in_fresh_process([&] {
        LogListenerRecorder log;
        open_sample_folder(data);
        std::deque<Id> pending;
        for (const AssetId_s& id : asset_cache::get_dependency_array("MetaGameConfig", type_of<MetaGameConfigData>()))
            pending.emplace_back(id.assetPath.str(), id.type);
        const size_t listed = pending.size();
        for (const AssetId_s& id : asset_cache::get_cached_ids()) pending.emplace_back(id.assetPath.str(), id.type);
        EXPECT_TRUE(std::find(pending.begin(), pending.end(), Id("GlobalAssets", type_of<GlobalAssetsData>())) != pending.end());
        std::set<Id> seen;
        std::vector<std::string> missing;
        while (!pending.empty()) {
            const Id id = pending.front();
            pending.pop_front();
            if (!seen.insert(id).second) continue;
            Object loaded;
            try {
                loaded = asset_cache::get_with_reflection(id.second, String(id.first));
            } catch (const std::exception&) {
            }
            if (loaded.is_null()) {
                missing.push_back(id.first + " (" + reflection::get_full_name_without_namespace(id.second).str() + ")");
                continue;
            }
            collect_references(loaded, pending);
        }
        // The sprites' textures are reached through the sprites, not through the list.
        EXPECT_GT(seen.size(), listed);
        for (const std::string& asset : missing) ADD_FAILURE() << "missing: " << asset;
        std::vector<std::string> errors;
        for (const LoggedCall& call : log.calls())
            if (call.importance == utils::LogImportanceEnum::error) errors.push_back(call.category + ": " + call.message);
        EXPECT_EQ(errors, std::vector<std::string>{});
        asset_cache::shutdown();
    });
}

TEST(SampleGameFolder, TheProgramRunsHeadlessForAMinuteOfFramesWithoutAnError)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    const std::string home = root / "home";
    std::filesystem::create_directories(home);
    const auto run = test_support::run_program(KEX4_PROGRAM, {"-frames", "3600", "-headless", "-data", data},
                                               {"HOME=" + home, "XDG_DATA_HOME=", "LANG=C", "LC_ALL=", "LC_MESSAGES="},
                                               root.path().string(), std::chrono::seconds(300));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Frames drawn: 3600"), std::string::npos) << run.output;
    // Every sound the run posts is in a bank the folder holds.
    for (const char* error : {"DataError", "Exception", "rror", "No loaded sound bank knows", "is not in the data folder"})
        EXPECT_EQ(run.output.find(error), std::string::npos) << error << " in\n" << run.output;
}

// A loading screen loads the coming game through the dependency tables, so
// they must lead from a stage to what its fight draws and from a fighter's
// sprite to its textures: otherwise each texture is read from disk the first
// time the fight shows it.
TEST(SampleGameFolder, TheDependencyTablesLeadFromAStageAndASpriteToTheirTextures)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    run_in_fresh_process([&] {
        open_sample_folder(data);
        const auto textures_reached = [](const std::string& path, const Type* type) {
            std::set<Id> seen;
            std::set<std::string> textures;
            std::deque<Id> pending{{path, type}};
            while (!pending.empty()) {
                const Id id = pending.front();
                pending.pop_front();
                if (!seen.insert(id).second) continue;
                if (id.second == type_of<TextureProxy>()) textures.insert(id.first);
                const Array<AssetId_s> needs = asset_cache::get_dependency_array(id.first, id.second);
                if (!needs.is_null())
                    for (const AssetId_s& need : needs) pending.emplace_back(need.assetPath.str(), need.type);
            }
            return textures;
        };
        const std::set<std::string> stage = textures_reached("Levels/Street", type_of<LevelData>());
        for (const char* texture : {"Textures/Backgrounds/Sky", "Textures/Punk/walk0", "Textures/Bruiser/idle0"})
            EXPECT_TRUE(stage.contains(texture)) << texture;
        EXPECT_FALSE(stage.contains("Textures/Rook/walk0"));  // the players' sprites come with their choice
        EXPECT_TRUE(textures_reached("AnimatedSprites/Rook", type_of<AnimatedSpriteData>()).contains("Textures/Rook/walk0"));
        asset_cache::shutdown();
    });
}

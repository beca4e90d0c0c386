#pragma once
// SurvivalData: for one test, the sample survival configuration and the
// sample stage's records in the asset cache, the root content naming the
// configuration, and a survival mode (seed 4242, level 0) as the session's
// game mode (read through SurvivalTestMode::read_run). Everything is put
// back when the object goes. `config` is the
// cached configuration: a test may change it, then call rebuilt() to have
// the configuration's look-ups follow. start_game makes a game state on the
// run's current level with the scripting and survival tables installed,
// initialised quietly and current on the thread. The elemental buffs'
// feedbacks the sample does not bring are put in as empty records.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/sample_robots.h"
#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/game_state.h"
#include "gameplay/level_links.h"
#include "gameplay/scripting/command_table.h"
#include "schema/function_kind_table.h"
#include "data_folder/survival_sample.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "schema/feedback_data.h"
#include "schema/global_assets_data.h"
#include "platform/online/global_state.h"
#include "support/root_content.h"
#include "support/survival_test_mode.h"

#include <memory>
#include <string>
#include <vector>

class SurvivalData {
public:
    SurvivalData()
    {
        program::install_serializer_delegates();
        stage = sample_stage::assets();
        survival = survival_sample::assets();
        objects = sample_robots::assets();
        root = std::make_unique<InstalledRootContent>();
        root->metaGameConfig->playableCharacterArray = sample_stage::playable_characters();
        for (const auto* list : {&stage, &survival, &objects})
            for (const sample_stage::Asset& asset : *list) {
                const String path(asset.path);
                asset_cache::remove_asset_object(path, asset.kind);
                asset_cache::call_on_root_asset_modified(asset.record, path);
                asset_cache::add_asset_object(path, asset.kind, asset.record);
            }
        // The elemental buffs' feedbacks at the global assets' paths, where the
        // sample brings none: the run's bonuses are all usable.
        const GlobalAssetsData& globals = *root->globals;
        for (const Array<AssetRef_s<FeedbackData>>& feedbacks :
             {globals.buffGetToxic, globals.buffSetOnFire, globals.buffElectrified, Array<AssetRef_s<FeedbackData>>{globals.buffOnFire}})
            for (const AssetRef_s<FeedbackData>& feedback : feedbacks) {
                if (asset_cache::contains_asset(feedback.Path(), type_of<FeedbackData>())) continue;
                _addedFeedbacks.push_back(feedback.Path());
                asset_cache::add_asset_object(feedback.Path(), type_of<FeedbackData>(), box(std::make_shared<FeedbackData>()));
            }
        config = asset_cache::get<SurvivalConfigData>(String(survival_sample::configPath));
        mode->run.seed = 4242;
        _previousGlobal = online::GlobalState();
        auto global = std::make_shared<MetaGameGlobalState>();
        global->gameMode = mode;
        online::set_GlobalState(global);
        game::set_SurvivalCampaign(nullptr);
        _previousReader = game::survivalRunReader;
        game::survivalRunReader = SurvivalTestMode::read_run;
        _previousKinds = function_kinds::table();
        _previousLevelLinks = level_links::get();
    }
    ~SurvivalData()
    {
        game::state = nullptr;
        game::character = nullptr;
        GameState::setup_quiet_mode(false);
        function_kinds::install(_previousKinds);
        level_links::install(_previousLevelLinks);
        game::survivalRunReader = _previousReader;
        game::set_SurvivalCampaign(nullptr);
        online::set_GlobalState(_previousGlobal);
        for (const auto* list : {&stage, &survival, &objects})
            for (const sample_stage::Asset& asset : *list) asset_cache::remove_asset_object(String(asset.path), asset.kind);
        for (const String& path : _addedFeedbacks) asset_cache::remove_asset_object(path, type_of<FeedbackData>());
        root.reset();
    }
    SurvivalData(const SurvivalData&) = delete;
    SurvivalData& operator=(const SurvivalData&) = delete;

    void rebuilt() const { config->on_root_asset_modified(String(survival_sample::configPath)); }

    std::shared_ptr<GameState> start_game(int32_t players = 1, int32_t seed = 1234)
    {
        scripting::install();
        online::set_GlobalState(sample_stage::start_state(mode, players, seed));
        state = std::make_shared<GameState>();
        state->initialize(true);
        return state;
    }

    std::unique_ptr<InstalledRootContent> root;
    std::vector<sample_stage::Asset> stage;
    std::vector<sample_stage::Asset> survival;
    std::vector<sample_stage::Asset> objects;  // the dispensers' bonus icons among them
    std::shared_ptr<SurvivalConfigData> config;
    std::shared_ptr<SurvivalTestMode> mode = std::make_shared<SurvivalTestMode>();
    std::shared_ptr<GameState> state;

private:
    std::shared_ptr<MetaGameGlobalState> _previousGlobal;
    function_kinds::Table _previousKinds{};
    LevelLinks _previousLevelLinks;
    bool (*_previousReader)(const GameMode&, SurvivalRun_s&) = nullptr;
    std::vector<String> _addedFeedbacks;
};

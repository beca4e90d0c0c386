#pragma once
// WorldTourStage: a game of four players on the world tour
// (data_folder/world_tour.h) for the world tests and benchmarks: the sample
// stage's records and the tour's in the asset cache (through
// SampleStageGame), the tour's level test the session's meta-game state,
// and `state` initialised quietly on it, the thread's current game; the
// players start with three times the stage's life.
// Everything is put back when the object goes; make_current() puts it all
// in place again (a benchmark's kept fixture, after another replaced it).

#include "data_folder/sample_stage_play.h"
#include "data_folder/world_tour.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"
#include "schema/game_mode.h"
#include "support/sample_stage_game.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class WorldTourStage {
public:
    WorldTourStage() : _sample(0, 4)
    {
        for (const sample_stage::Asset& asset : world_tour::assets()) {
            const String path(asset.path);
            asset_cache::remove_asset_object(path, asset.kind);
            asset_cache::call_on_root_asset_modified(asset.record, path);
            asset_cache::add_asset_object(path, asset.kind, asset.record);
            _assets.push_back(asset);
        }
        _sample.global = sample_stage::start_state(asset_cache::get<GameMode>(String(world_tour::levelTestPath)), 4, 1234);
        // Thirty goons wear four players of the stage's life down within
        // the tour's 1,800 frames: they start with three times as much, so
        // that the tour runs its length whatever the fights' luck.
        for (int32_t slot = 0; slot < 4; ++slot) _sample.global->playerArray[slot].life = Fix::from_int(3 * sample_stage::fighterMaxLife);
        online::set_GlobalState(_sample.global);
        state = std::make_shared<GameState>();
        state->initialize(true);
        _sample.state = state;
    }
    ~WorldTourStage()
    {
        for (const sample_stage::Asset& asset : _assets) asset_cache::remove_asset_object(String(asset.path), asset.kind);
    }
    void make_current() const
    {
        _sample.make_current();
        for (const sample_stage::Asset& asset : _assets) {
            asset_cache::remove_asset_object(String(asset.path), asset.kind);
            asset_cache::add_asset_object(String(asset.path), asset.kind, asset.record);
        }
    }
    WorldTourStage(const WorldTourStage&) = delete;
    WorldTourStage& operator=(const WorldTourStage&) = delete;

    std::shared_ptr<GameState> state;

private:
    SampleStageGame _sample;
    std::vector<sample_stage::Asset> _assets;
};

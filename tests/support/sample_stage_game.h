#pragma once
// SampleStageGame: a game on the sample stage (data_folder/sample_stage.h)
// for tests and benchmarks. Installs the record model, fresh root records
// with the stage's records and its four playable characters in the asset
// cache, makes the stage's level test with `players` players and `seed`
// the session's meta-game state, and initialises `state` (quietly) on it
// with `extraFighters` non-player fighters on the floor; `state` is then the
// thread's current game. Everything is put back when the object goes,
// the thread's quiet mode included. make_current() puts its records, its
// meta-game state and `state` back in place, for a benchmark's kept fixture
// after another fixture replaced them; add_assets files further records
// (the survival configuration a fixture's bonuses need) that it puts back
// too.

#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/game_state.h"
#include "gameplay/level_links.h"
#include "schema/function_kind_table.h"
#include "support/root_content.h"

#include <memory>
#include <string>
#include <vector>

class SampleStageGame {
public:
    explicit SampleStageGame(int32_t extraFighters = sample_stage::maxExtraFighters, int32_t players = 4,
                             int32_t seed = 1234);
    ~SampleStageGame();
    SampleStageGame(const SampleStageGame&) = delete;
    SampleStageGame& operator=(const SampleStageGame&) = delete;

    void make_current() const;
    void add_assets(const std::vector<sample_stage::Asset>& assets);

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> global;
    std::shared_ptr<GameState> state;

private:
    std::shared_ptr<MetaGameGlobalState> _previousGlobal;
    function_kinds::Table _previousKinds{};
    LevelLinks _previousLevelLinks;
    std::vector<sample_stage::Asset> _assets;
};

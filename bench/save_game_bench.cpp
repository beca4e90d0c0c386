// The progression check of a full save game next to writing it: 12 story
// stages x 5 difficulties x 9 entry keys of best results and 200 recorded
// survival runs. check_achievements probes every tier-0 record and the
// survival statistics; the goal is at most 3x one serialise, both measured in
// the same run. The statistics are cached, as they are between runs.
// Latest (RelWithDebInfo, means of three repetitions at a load of about 14.5
// on 8 cores): BM_SaveGameSerialise 63.8 us, BM_SaveGameCheckAndSerialise
// 128.7 us: 2.0x.

#include "bench_fixture.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"
#include "persistence/standalone_type_model.h"
#include "platform/online/global_state.h"
#include "schema/save_game.h"
#include "schema/survival_global_stats.h"
#include "schema/survival/survival_config_data.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Config = MetaGameConfigData;

// Owns the objects that the process-wide slots are pointed at, so that full_save() can point them
// there again for each benchmark.
struct FullSave {
    FullSave()
    {
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        online::set_GlobalState(global);
        test_support::put_asset("SurvivalConfig", survival);
        auto& config = *root->metaGameConfig;
        config.campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(5);
        for (auto& mode : config.campaignDifficultyModeArray) {
            mode = std::make_shared<Config::CampaignDifficultyMode>();
            mode->settings = std::make_shared<DifficultySettings>();
        }
        auto tier = std::make_shared<Config::ChallengeTier>();
        // The new array holds null pointers, so the loop takes each element by reference and fills
        // it in place.
        tier->stageArray = Array<std::shared_ptr<Config::Stage>>(12);
        for (auto& stage : tier->stageArray) {
            stage = std::make_shared<Config::Stage>();
            // The scores stored below run from 1000 to 9000, so every one of them stays under this
            // par.
            stage->sRankPar = 100000;
        }
        // The one tier sits at index 0, the tier number that the result ids below are built with.
        config.challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>{tier};
        config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>(9);
        for (int32_t c = 0; c < 9; ++c) {
            config.playableCharacterArray[c] = std::make_shared<Config::PlayableCharacter>();
            // The last path segment is the string used below as the entry key: c = 3 gives
            // Characters/fighter3 here and the key fighter3 there. Change both together.
            config.playableCharacterArray[c]->characterRef.set_Path(String("Characters/fighter" + std::to_string(c)));
            // A move still locked, so that no check grants (and logs) anything.
            auto move = std::make_shared<Config::AlternateMove>();
            move->nameArray = Array<String>{String("Uppercut")};
            move->pointsToUnlock = 100;
            config.playableCharacterArray[c]->blitz = move;
        }

        save = std::make_shared<SaveGame>();
        // The bounds 12 and 5 match the stage and difficulty arrays configured above; with nine
        // keys per pair this makes 540 scored entries.
        for (int32_t s = 0; s < 12; ++s)
            for (int32_t d = 0; d < 5; ++d) {
                auto results = save->get_or_create_stage_results(SaveGame::challenge_result_id(0, s, d));
                for (int32_t c = 0; c < 9; ++c) {
                    bool created = false;
                    results->get_or_create_results(String("fighter" + std::to_string(c)), created)->score = 1000 * (c + 1);
                }
            }
        save->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>(200);
        for (int32_t r = 0; r < 200; ++r) {
            auto run = std::make_shared<SurvivalResult>();
            // Levels cycle through 0 to 39, so each one occurs in five of the 200 runs.
            run->levelIdAttained = static_cast<uint16_t>(r % 40);
            // Every third run carries its own index as the week, the others -1: r = 6 stores 6, r
            // = 7 stores -1. That gives 67 runs with distinct weeks and 133 without one.
            run->challengeWeekId = static_cast<int16_t>(r % 3 == 0 ? r : -1);
            // Party sizes cycle from one to four: r = 5 gets two players.
            run->playerArray = Array<SurvivalResultPlayer_s>(1 + r % 4);
            run->killCountArray = Array<SurvivalResultKillCount_s>(6);
            save->survivalResultArray[r] = run;
        }
        program::saveGame = save;
        // Comes after the save is filled and published. full_save() does not repeat it, so a later
        // benchmark does not start with a reset.
        SurvivalGlobalStats::reset();
    }

    // A pointer, so that construction waits until the constructor body has installed the
    // serializer delegates and the record model. It is null until then, while the members below
    // already have their values.
    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> global = std::make_shared<MetaGameGlobalState>();
    std::shared_ptr<SurvivalConfigData> survival = std::make_shared<SurvivalConfigData>();
    std::shared_ptr<SaveGame> save;
};

FullSave& full_save()
{
    // Bound once, on the first call; the lines after it run on every call, because the slots they
    // set are shared by the whole process and may have been changed in between.
    static FullSave& instance = bench_fixture::kept<FullSave>();
    instance.root->install();
    online::set_GlobalState(instance.global);
    test_support::put_asset("SurvivalConfig", instance.survival);
    program::saveGame = instance.save;
    return instance;
}

void BM_SaveGameSerialise(benchmark::State& state)
{
    // Fetched before the timed loop, so building the save does not count.
    FullSave& world = full_save();
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        StandaloneTypeModel::serialize(bytes, box(world.save));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveGameSerialise);

void BM_SaveGameCheckAndSerialise(benchmark::State& state)
{
    FullSave& world = full_save();
    std::string bytes;
    for (auto _ : state) {
        // Timed together with the write, so the check's own cost is the difference from
        // BM_SaveGameSerialise: with the figures above, 128.7 - 63.8 = 64.9 us.
        program::check_achievements(*world.save);
        bytes.clear();
        StandaloneTypeModel::serialize(bytes, box(world.save));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveGameCheckAndSerialise);

}  // namespace

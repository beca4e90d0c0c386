#include "support/sample_stage_game.h"

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/scripting/command_table.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"

SampleStageGame::SampleStageGame(int32_t extraFighters, int32_t players, int32_t seed)
{
    program::install_serializer_delegates();
    // The stage's level is scripted: the game runs it as the program does.
    _previousKinds = function_kinds::table();
    _previousLevelLinks = level_links::get();
    scripting::install();
    root = std::make_unique<InstalledRootContent>();
    root->metaGameConfig->playableCharacterArray = sample_stage::playable_characters();
    // The stage carries no feedback assets: a fighter beaten to death, or
    // brought in off free ground, keeps none on its sprite.
    root->globals->deadCharacter = AssetRef_s<FeedbackData>();
    root->globals->spawnInvincible = AssetRef_s<FeedbackData>();
    for (AssetRef_s<FeedbackData>* kept : {&root->globals->allyGrabFx, &root->globals->invincibleFeedback,
                                           &root->globals->superArmorFeedback, &root->globals->survivalSpawnEnd,
                                           &root->globals->bodyHitFeedback, &root->globals->bodyHitFireFeedback})
        *kept = AssetRef_s<FeedbackData>();
    add_assets(sample_stage::assets());
    _previousGlobal = online::GlobalState();
    global = sample_stage::start_state(asset_cache::get<GameMode>(String(sample_stage::levelTestPath)), players, seed);
    online::set_GlobalState(global);
    state = std::make_shared<GameState>();
    state->initialize(true);
    sample_stage::spawn_extra_fighters(*state, extraFighters);
}

void SampleStageGame::add_assets(const std::vector<sample_stage::Asset>& assets)
{
    for (const sample_stage::Asset& asset : assets) {
        const String path(asset.path);
        asset_cache::remove_asset_object(path, asset.kind);
        // As the cache does for every record it reads from a data folder.
        asset_cache::call_on_root_asset_modified(asset.record, path);
        asset_cache::add_asset_object(path, asset.kind, asset.record);
        _assets.push_back(asset);
    }
}

void SampleStageGame::make_current() const
{
    scripting::install();
    root->install();
    // The records were made ready for the game when first filed.
    for (const sample_stage::Asset& asset : _assets) {
        const String path(asset.path);
        asset_cache::remove_asset_object(path, asset.kind);
        asset_cache::add_asset_object(path, asset.kind, asset.record);
    }
    online::set_GlobalState(global);
    game::state = state;
}

SampleStageGame::~SampleStageGame()
{
    game::state = nullptr;
    game::character = nullptr;
    // The game was stepped quietly: the thread's next step is not, unless it says so.
    GameState::setup_quiet_mode(false);
    online::set_GlobalState(_previousGlobal);
    for (const sample_stage::Asset& asset : _assets) asset_cache::remove_asset_object(String(asset.path), asset.kind);
    // The root records last: the stage's gameplay configuration took the place of theirs.
    root.reset();
    function_kinds::install(_previousKinds);
    level_links::install(_previousLevelLinks);
}

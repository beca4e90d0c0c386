#pragma once
// DecorStageGame: the decor stage of the data-folder tool
// (data_folder/decor_stage.h) in the asset cache, each record built on
// load as the cache builds it, with four players on a plain fighter and a
// game mode naming the stage made the session's; `start()` makes a game
// state on it. Everything is put back when it goes. For test binaries that
// link kex_decor_stage.

#include "data_folder/decor_stage.h"
#include "gameplay/game_state.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"
#include "schema/character_data.h"
#include "schema/meta_game_config_data.h"
#include "support/cached_assets.h"
#include "support/scripted_game_mode.h"

#include <memory>
#include <string>
#include <vector>

class DecorStageGame {
public:
    static constexpr const char* fighterPath = "Characters/DecorStageFighter";

    explicit DecorStageGame(MetaGameConfigData& rootConfig) : _previousGlobal(online::GlobalState())
    {
        for (const decor_stage::Asset& asset : decor_stage::assets()) put(asset.path, asset.kind, asset.record);
        auto fighter = std::make_shared<CharacterData>();
        fighter->maxLife = Fix::from_int(120);
        fighter->spriteDataRef.set_Path(String(decor_stage::propPath));
        put(fighterPath, type_of<CharacterData>(), box(fighter));
        Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playables(4);
        for (auto& playable : playables) {
            playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
            playable->characterRef.set_Path(String(fighterPath));
        }
        rootConfig.playableCharacterArray = playables;
        mode->levelRef.set_Path(String(decor_stage::levelPath));
        global->gameMode = mode;
        for (int32_t slot = 0; slot < 4; ++slot) {
            global->playerArray[slot].innerPlayableIndex = slot + 1;
            global->playerArray[slot].life = Fix::from_int(120);
        }
        global->randomSeed = 4242;
        online::set_GlobalState(global);
    }
    ~DecorStageGame()
    {
        online::set_GlobalState(_previousGlobal);
        for (const auto& [path, kind] : _installed) asset_cache::remove_asset_object(String(path), kind);
    }
    DecorStageGame(const DecorStageGame&) = delete;
    DecorStageGame& operator=(const DecorStageGame&) = delete;

    // A game on the stage, its players at the start grid.
    std::shared_ptr<GameState> start() const
    {
        auto state = std::make_shared<GameState>();
        state->initialize(true);
        return state;
    }

    std::shared_ptr<ScriptedGameMode> mode = std::make_shared<ScriptedGameMode>();
    std::shared_ptr<MetaGameGlobalState> global = std::make_shared<MetaGameGlobalState>();

private:
    void put(const std::string& path, const Type* kind, const Object& record)
    {
        asset_cache::call_on_root_asset_modified(record, String(path));
        asset_cache::remove_asset_object(String(path), kind);
        asset_cache::add_asset_object(String(path), kind, record);
        _installed.emplace_back(path, kind);
    }

    std::shared_ptr<MetaGameGlobalState> _previousGlobal;
    std::vector<std::pair<std::string, const Type*>> _installed;
};

#pragma once
// RunningLevel: for one simulation test, the record model and fresh root
// records installed, a meta-game state with a scripted game mode made the
// session's, and a game state with one empty level made this thread's
// current one. Objects are added through the helpers; everything is put
// back afterwards.

#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/online/global_state.h"
#include "support/cached_assets.h"
#include "support/record_test.h"
#include "support/root_content.h"
#include "support/scripted_game_mode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RunningLevel : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        root = std::make_unique<InstalledRootContent>();
        // Characters added bare have no life, which shows the dead-character
        // feedback, and newcomers off free ground show the spawn
        // protection's; no feedback asset is loaded here.
        root->globals->deadCharacter = AssetRef_s<FeedbackData>();
        root->globals->spawnInvincible = AssetRef_s<FeedbackData>();
        for (AssetRef_s<FeedbackData>* kept : {&root->globals->allyGrabFx, &root->globals->invincibleFeedback,
                                               &root->globals->superArmorFeedback, &root->globals->survivalSpawnEnd,
                                               &root->globals->bodyHitFeedback, &root->globals->bodyHitFireFeedback})
            *kept = AssetRef_s<FeedbackData>();
        _previousGlobal = online::GlobalState();
        global = std::make_shared<MetaGameGlobalState>();
        global->gameMode = mode;
        online::set_GlobalState(global);
        state = std::make_shared<GameState>();
        level = std::make_shared<LevelState>();
        state->levelStateList.Add(level);
        game::state = state;
    }
    void TearDown() override
    {
        for (const auto& drop : _drops) drop();
        game::state = nullptr;
        game::character = nullptr;
        online::set_GlobalState(_previousGlobal);
        root.reset();
    }

    // A plain object with a sprite at `position`, given the next uid and
    // appended to the level's object list.
    template <class T>
    std::shared_ptr<T> add_object(FixVec3 position = {})
    {
        auto object = std::make_shared<T>();
        if (!object->sprite) object->sprite = std::make_shared<AnimatedSprite>();
        object->init_position(position);
        object->uid = game::get_new_physical_object_uid();
        if constexpr (std::is_same_v<T, Character>) level->characterList.Add(object);
        else level->physicalObjectList.Add(object);
        return object;
    }

    // Puts a record into the asset cache for the test.
    template <class T>
    void put(const std::string& path, const std::shared_ptr<T>& record)
    {
        test_support::put_asset(path, record);
        _drops.push_back([path] { test_support::drop_asset<T>(path); });
    }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<ScriptedGameMode> mode = std::make_shared<ScriptedGameMode>();
    std::shared_ptr<MetaGameGlobalState> global;
    std::shared_ptr<GameState> state;
    std::shared_ptr<LevelState> level;

private:
    std::shared_ptr<MetaGameGlobalState> _previousGlobal;
    std::vector<std::function<void()>> _drops;
};

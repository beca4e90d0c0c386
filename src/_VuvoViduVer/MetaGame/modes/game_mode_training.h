#pragma once
// GameMode+Training: the training lessons (each a level with scripted
// objectives and a fixed playable character) or free training (a sandbox
// where the players choose what to spawn). The spawnable list is rebuilt at
// every start; every element must be present to be written.
//
// Main thread, master machine only.

#include "core/list.h"
#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/configuration.h"
#include "schema/game_mode.h"
#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>

class GameMode::Training : public GameMode {
public:
    enum class StateEnum : int32_t { loading = 0, gameplay = 1 };
    enum class ModeEnum : int32_t { lesson = 0, free = 1 };
    using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;

    int32_t stageId = 0;  // the lesson: an index into the training stages
    StateEnum state = StateEnum::loading;
    ModeEnum mode = ModeEnum::lesson;
    bool quickLoading = false;  // the next start shows the plain loading screen
    bool placementMode = false;
    bool isLessonOver = false;
    List<std::shared_ptr<Spawnable>> spawnableList = List<std::shared_ptr<Spawnable>>::make();

    GameModeEnum Kind() const override { return GameModeEnum::Training; }
    // The local settings' training settings in the menus and while paused
    // (edits there act at once), else the replicated ones of the game.
    std::shared_ptr<Configuration::TrainingConfig> TrainingCfg() const;

    void on_start() override;
    void on_next() override;
    // Both restart the level behind a plain loading screen.
    void on_retry() override { restart(); }
    void on_game_over() override { restart(); }
    void on_quit() override;
    void reset_music_state_in_game() override;

    AssetRef_s<LevelData> get_LevelRef() const override { return get_level(stageId); }
    AssetRef_s<LevelData> get_NextLevelRef() const override { return get_level(stageId + 1); }
    bool get_IsFreeTraining() const override { return mode == ModeEnum::free; }
    int32_t get_StageId() const override { return stageId; }
    bool get_IsLessonOver() const override { return isLessonOver; }
    bool get_PlacementMode() const override { return placementMode; }
    bool get_QuickLoading() const override { return quickLoading; }
    int32_t ScoreForExtraContinue() const override;

    // Free training's level, or the lesson at index (clamped).
    AssetRef_s<LevelData> get_level(int32_t index) const;
    // The text key naming what is played: "FREE_TRAINING", or the lesson's
    // stage name (clamped); none without training stages.
    String LevelName() const;
    // The training switches: free training's settings, or the lesson's
    // switches in the game state.
    bool InvincibleEnemies() const;
    bool IsDummyAi() const;
    bool get_InfiniteStars() const override;
    bool get_InfiniteSpecial() const override;

    // The spawnable chosen for one of the six spawner slots (0 beyond them).
    int32_t get_spawnable_id(int32_t slot) const;
    // A slot outside 0-5 is logged and ignored.
    void set_spawnable_id(int32_t slot, int32_t value);
    // The chosen spawnable, clamped into the list; none for an empty list.
    std::shared_ptr<Spawnable> get_spawnable(int32_t slot) const;

    // The lesson's objectives are met: recorded once in the save game.
    void set_lesson_cleared();
    // The training spawners' places and facings kept in the settings file.
    void save_spawns_and_config();
    void reset_spawns_and_config();
    // The campaign difficulty aiDifficulty - 1 (clamped, so 0 and 1 give the first).
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;

protected:
    bool internal_equal_to(const GameMode& other) const override;

private:
    void rebuild_spawnable_list();
    void restart();
};

KEX_ENUM(GameMode::Training::StateEnum, loading, gameplay)
KEX_ENUM(GameMode::Training::ModeEnum, lesson, free)
KEX_SUBCLASS(GameMode::Training, GameMode, 7,
    KEX_FIELD(1, stageId),
    KEX_FIELD(2, state),
    KEX_FIELD(3, mode),
    KEX_FIELD(5, quickLoading),
    KEX_FIELD(6, placementMode),
    KEX_FIELD(7, isLessonOver),
    KEX_FIELD(8, spawnableList))

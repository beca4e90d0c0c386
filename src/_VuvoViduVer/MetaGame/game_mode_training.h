#pragma once
// GameMode+Training: the training lessons (each a level with scripted
// objectives and a fixed playable character) or free training (a sandbox
// where the players choose what to spawn). The spawnable list is rebuilt at
// every start; every element must be present to be written.
//
// Main thread, master machine only.

#include "core/list.h"
#include "core/record.h"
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
    // The campaign difficulty aiDifficulty - 1 (clamped, so 0 and 1 give the first).
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;

protected:
    bool internal_equal_to(const GameMode& other) const override;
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

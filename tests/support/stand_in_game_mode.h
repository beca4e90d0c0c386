#pragma once
// A game mode of a chosen kind that does nothing, for tests below the
// program, where the real kinds live, and for tests that only need the kind.

#include "schema/game_mode.h"
#include "schema/level_data.h"

class StandInGameMode final : public GameMode {
public:
    explicit StandInGameMode(GameModeEnum kind_) : kind(kind_) {}
    GameModeEnum kind;
    int32_t tierId = 0;
    int32_t stageId = 0;
    int32_t levelId = 0;

    GameModeEnum Kind() const override { return kind; }
    int32_t get_TierId() const override { return tierId; }
    int32_t get_StageId() const override { return stageId; }
    int32_t get_LevelId() const override { return levelId; }
    void on_start() override {}
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return nullptr; }

protected:
    bool internal_equal_to(const GameMode& other) const override
    {
        return kind == static_cast<const StandInGameMode&>(other).kind;
    }
};

#pragma once
// ScriptedGameMode: a game mode whose answers a test sets (reward steps, first
// level, free training, quick loading and teams), for the simulation's tests, which
// sit below the program's real modes. Not a registered record kind.

#include "core/array.h"
#include "schema/game_mode.h"

#include <memory>

class ScriptedGameMode final : public GameMode {
public:
    int32_t scoreForExtraContinue = 0;
    int32_t scoreForExtraStar = 0;
    int32_t scoreForExtraStarInc = 0;
    AssetRef_s<LevelData> levelRef;
    bool freeTraining = false;
    bool placementMode = false;
    bool quickLoading = false;
    Array<int32_t> teamByPlayer;  // none: every player in team 0
    std::shared_ptr<DifficultySettings> difficulty = std::make_shared<DifficultySettings>();
    GameModeEnum kind = GameModeEnum::LevelTest;  // the kind the mode answers to

    GameModeEnum Kind() const override { return kind; }
    void on_start() override {}
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return difficulty; }
    int32_t ScoreForExtraContinue() const override { return scoreForExtraContinue; }
    int32_t ScoreForExtraStar() const override { return scoreForExtraStar; }
    int32_t ScoreForExtraStarInc() const override { return scoreForExtraStarInc; }
    AssetRef_s<LevelData> get_LevelRef() const override { return levelRef; }
    bool get_IsFreeTraining() const override { return freeTraining; }
    bool get_PlacementMode() const override { return placementMode; }
    bool get_QuickLoading() const override { return quickLoading; }
    int32_t get_PlayerTeam(int32_t playerId) const override
    {
        return teamByPlayer.is_null() ? 0 : teamByPlayer[playerId];
    }

protected:
    bool internal_equal_to(const GameMode&) const override { return true; }
};

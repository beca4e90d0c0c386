#pragma once
// GameMode+LevelTest: the development mode that plays one level named by
// path. Its difficulty is a default DifficultySettings with 9 continues; two
// level tests are equal when they name the same level, whatever their seeds.
//
// Main thread, master machine only.

#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/game_mode.h"

#include <cstdint>
#include <memory>

class LevelData;

class GameMode::LevelTest : public GameMode {
public:
    AssetRef_s<LevelData> levelDataRef;
    int32_t seed = 0;  // redrawn at every event

    GameModeEnum Kind() const override { return GameModeEnum::LevelTest; }

    // Every event redraws the seed and resets the program to the start-up videos.
    void on_start() override { reset(); }
    void on_next() override { reset(); }
    void on_retry() override { reset(); }
    void on_quit() override { reset(); }
    void on_game_over() override { reset(); }
    void reset();

    AssetRef_s<LevelData> get_LevelRef() const override { return levelDataRef; }
    AssetRef_s<LevelData> get_NextLevelRef() const override { return levelDataRef; }
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;
    int32_t ScoreForExtraContinue() const override;

protected:
    bool internal_equal_to(const GameMode& other) const override;
};

KEX_SUBCLASS(GameMode::LevelTest, GameMode, 2,
    KEX_FIELD(1, levelDataRef),
    KEX_FIELD(2, seed))

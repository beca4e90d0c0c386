#pragma once
// GameMode+Survival: a run over the levels that the survival generator makes
// from the seed, one gameplay session per level, until a game over or a
// quit. The mode counts levels and time and picks the difficulty by level;
// the custom rules other than the start level and the boss rush belong to
// the generator and the wave sequencer.
//
// Main thread, master machine only.

#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/game_mode.h"

#include <cstdint>
#include <memory>

class GameMode::Survival : public GameMode {
public:
    enum class StateEnum : int32_t { menu = 0, loading = 1, gameplay = 2 };
    enum class BonusEnum : int32_t { normal = 0, none = 1, alwaysOne = 2, alwaysThree = 3, alwaysFour = 4 };

    int32_t seed = 0;  // negative: no campaign
    int32_t levelId = 0;
    StateEnum state = StateEnum::menu;
    int32_t totalTime = 0;         // frames over the run's levels
    int32_t challengeWeekId = -1;  // -1: not a weekly run
    bool isCustom = false;
    BonusEnum customBonus = BonusEnum::normal;
    int32_t customStartLevelId = 0;
    bool customWeekly = false;
    bool customAllPlayersGetBonus = false;
    bool customBossRush = false;
    bool customHazards = true;
    bool customDestroyables = true;
    bool customHeal = true;
    bool customWeapons = true;
    bool customElementalBonuses = true;
    bool customEnemyScaling = true;
    bool customElementalStacking = true;

    GameModeEnum Kind() const override { return GameModeEnum::Survival; }

    void on_start() override;
    void on_next() override;
    // A run is not retried: InvalidOperationException.
    void on_retry() override;
    void on_quit() override;
    void on_game_over() override;

    // The levels of the run's campaign (game::get_SurvivalCampaign); empty
    // beyond the levels generated.
    AssetRef_s<LevelData> get_LevelRef() const override { return level_ref(levelId); }
    int32_t get_LevelId() const override { return levelId; }
    AssetRef_s<LevelData> get_NextLevelRef() const override { return level_ref(levelId + 1); }
    // The settings of the last difficulty entry starting at or below the
    // level; with none (bad data), the first entry's; with no entry at all,
    // the defaults. Bad data is a data error reported once a level, as the
    // simulation asks many times a frame.
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;
    bool ShouldAnimateLifeBarAtStart() const override { return levelId == 0; }
    // A custom run scales enemies only when asked to.
    bool get_ScalesEnemyLife() const override { return !isCustom || customEnemyScaling; }
    int32_t ScoreForExtraStar() const override;
    int32_t ScoreForExtraStarInc() const override;

    // A custom boss rush moves on to the next boss level, generating the
    // campaign up to it; with none up to the last level a run may reach, or
    // before a level the configuration cannot make, it keeps the level
    // reached (a data error).
    void custom_skip_to_boss();
    // A new seed on the survival screen when it is the top screen.
    static void reset_seed();

protected:
    bool internal_equal_to(const GameMode& other) const override;

private:
    static AssetRef_s<LevelData> level_ref(int32_t level);
};

KEX_ENUM(GameMode::Survival::StateEnum, menu, loading, gameplay)
KEX_ENUM(GameMode::Survival::BonusEnum, normal, none, alwaysOne, alwaysThree, alwaysFour)
KEX_SUBCLASS(GameMode::Survival, GameMode, 4,
    KEX_FIELD(1, seed),
    KEX_FIELD(2, levelId),
    KEX_FIELD(3, state),
    KEX_FIELD(4, totalTime),
    KEX_FIELD(5, challengeWeekId),
    KEX_FIELD(6, isCustom),
    KEX_FIELD(7, customBonus),
    KEX_FIELD(8, customStartLevelId),
    KEX_FIELD(9, customWeekly),
    KEX_FIELD(10, customAllPlayersGetBonus),
    KEX_FIELD(11, customBossRush),
    KEX_FIELD(12, customHazards),
    KEX_FIELD(13, customDestroyables),
    KEX_FIELD(14, customHeal),
    KEX_FIELD(15, customWeapons),
    KEX_FIELD(16, customElementalBonuses),
    KEX_FIELD(17, customEnemyScaling),
    KEX_FIELD(18, customElementalStacking))

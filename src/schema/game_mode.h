#pragma once
// GameMode: the rule object of one run of play, held by the meta-game state
// and replicated with it. This is the persisted root of the family and its
// interface; the kinds, with their rules, live with the program
// (_VuvoViduVer/MetaGame/game_mode_*.h) and register themselves there.
// The kinds are nested (GameMode+Versus); a message without a kind's part
// cannot be read, the root being abstract.
//
// Main thread only.

#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode_enum.h"

#include <memory>
#include <typeinfo>

class LevelData;

class GameMode {
public:
    class ChallengeOrCampaign;
    class Survival;
    class Training;
    class Versus;
    class LevelTest;

    virtual ~GameMode() = default;

    // Which kind this is.
    virtual GameModeEnum Kind() const = 0;

    // The difficulty settings of the run.
    virtual std::shared_ptr<DifficultySettings> get_difficulty_settings() const = 0;
    // Whether the HUD's life bars fill up as a session of this mode starts.
    virtual bool ShouldAnimateLifeBarAtStart() const { return true; }
    virtual int32_t ScoreForExtraContinue() const { return 0; }
    virtual int32_t ScoreForExtraStar() const { return 0; }
    virtual int32_t ScoreForExtraStarInc() const { return 0; }
    // The first level of the mode; unset for a mode that names none.
    virtual AssetRef_s<LevelData> get_LevelRef() const { return {}; }
    // A training run with no lesson.
    virtual bool get_IsFreeTraining() const { return false; }
    // A training run that loads levels in half the time.
    virtual bool get_QuickLoading() const { return false; }

    // The same kind (exact run-time type) and that kind's fields equal.
    bool is_equal_to(const GameMode& other) const
    {
        return typeid(*this) == typeid(other) && internal_equal_to(other);
    }

protected:
    // Called only with an instance of this very kind.
    virtual bool internal_equal_to(const GameMode& other) const = 0;
};

KEX_CLASS(GameMode)

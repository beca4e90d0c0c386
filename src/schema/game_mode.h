#pragma once
// GameMode: the rule object of one run of play, held by the meta-game state
// and replicated with it: which level loads, with which difficulty, and what
// follows when a level ends, is retried, is quit or ends in a game over.
// This is the persisted root of the family and its interface; the kinds,
// with their rules, live with the program (_VuvoViduVer/MetaGame/modes/game_mode_*.h)
// and register themselves there. The kinds are nested (GameMode+Versus); a
// message without a kind's part cannot be read, the root being abstract.
//
// The events (on_start ... on_game_over) run on the master machine only,
// reached through the request operations; the simulation, the HUD and the
// result screens only query the mode.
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

    // Events.
    virtual void on_start() = 0;
    virtual void on_next() = 0;
    virtual void on_retry() = 0;
    virtual void on_quit() = 0;
    virtual void on_game_over() = 0;
    // The music of the running level again (after a pause, for instance).
    virtual void reset_music_state_in_game() {}

    // The level the loading screen may load ahead of the current one.
    virtual AssetRef_s<LevelData> get_NextLevelRef() const { return {}; }
    // The difficulty settings of the run.
    virtual std::shared_ptr<DifficultySettings> get_difficulty_settings() const = 0;
    // Whether the HUD's life bars fill up as a session of this mode starts.
    virtual bool ShouldAnimateLifeBarAtStart() const { return true; }
    virtual bool IsArcade() const { return false; }
    virtual bool IsArcadeLastStage() const { return false; }
    virtual int32_t ScoreForExtraContinue() const { return 0; }
    virtual int32_t ScoreForExtraStar() const { return 0; }
    virtual int32_t ScoreForExtraStarInc() const { return 0; }
    // The level to load; unset for a mode that names none.
    virtual AssetRef_s<LevelData> get_LevelRef() const { return {}; }
    // Where the run stands, for captions: the tier and stage of a campaign
    // or challenge run, the lesson of a training run (as its stage), the
    // level of a survival run; 0 for other modes.
    virtual int32_t get_TierId() const { return 0; }
    virtual int32_t get_StageId() const { return 0; }
    virtual int32_t get_LevelId() const { return 0; }
    // The difficulty of a story, arcade or challenge run; -1 in other modes.
    virtual int32_t get_DifficultyId() const { return -1; }
    // A campaign run under story or challenge rules (an arcade run is neither).
    virtual bool get_IsStory() const { return false; }
    virtual bool get_IsChallenge() const { return false; }
    // The story help a campaign run offers on retry (-1: none) and the frames
    // of its stage (of the whole run in arcade); -1 and 0 in other modes.
    virtual int32_t get_HelpId() const { return -1; }
    virtual int32_t get_StageTime() const { return 0; }
    // The story save slot a campaign run plays in; -1 in other modes.
    virtual int32_t get_StorySaveSlotId() const { return -1; }
    // A training run with no lesson.
    virtual bool get_IsFreeTraining() const { return false; }
    // A training lesson that is cleared, and free training placing its spawnables.
    virtual bool get_IsLessonOver() const { return false; }
    virtual bool get_PlacementMode() const { return false; }
    // A training run that loads levels in half the time.
    virtual bool get_QuickLoading() const { return false; }
    // Training comforts: banked life refunded at once, never out of stars.
    virtual bool get_InfiniteSpecial() const { return false; }
    virtual bool get_InfiniteStars() const { return false; }
    // Whether enemies' maximum life is scaled by the difficulty's enemyLifeCoef.
    virtual bool get_ScalesEnemyLife() const { return true; }
    // The team a player's characters fight in: 0 unless the mode sets teams.
    virtual int32_t get_PlayerTeam(int32_t /*playerId*/) const { return 0; }

    // Empties the run's kill counts (program::killCountByCharacterDataPath),
    // then starts; called when every player is ready.
    void request_start();
    void request_next() { on_next(); }
    void request_retry() { on_retry(); }
    void request_quit() { on_quit(); }
    void request_game_over() { on_game_over(); }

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

/*
 * Holds a mode's answers in public fields that a test sets, and the getters read them at the time
 * of the call, so a change shows up at once. The lifecycle events do nothing, so starting,
 * retrying or quitting leaves the fields as they were.
 */
#pragma once
// A game mode of a chosen kind that does nothing, for tests below the
// program, where the real kinds live, and for tests that only need the kind.

#include "schema/game_mode.h"
#include "schema/level_data.h"

class StandInGameMode final : public GameMode {
public:
    explicit StandInGameMode(GameModeEnum kind_) : kind(kind_) {}
    // Not const, so a test can also change the kind after construction.
    GameModeEnum kind;
    int32_t tierId = 0;
    int32_t stageId = 0;
    int32_t levelId = 0;
    // Starts at -1 where the tier, stage and level ids start at 0.
    int32_t difficultyId = -1;
    bool isStory = false;
    bool isChallenge = false;
    bool isArcade = false;
    bool isArcadeLastStage = false;
    int32_t helpId = -1;
    int32_t stageTime = 0;
    int32_t storySaveSlotId = -1;
    bool isFreeTraining = false;
    bool isLessonOver = false;
    bool placementMode = false;

    GameModeEnum Kind() const override { return kind; }
    int32_t get_DifficultyId() const override { return difficultyId; }
    bool get_IsStory() const override { return isStory; }
    bool get_IsChallenge() const override { return isChallenge; }
    bool IsArcade() const override { return isArcade; }
    bool IsArcadeLastStage() const override { return isArcadeLastStage; }
    int32_t get_HelpId() const override { return helpId; }
    int32_t get_StageTime() const override { return stageTime; }
    int32_t get_StorySaveSlotId() const override { return storySaveSlotId; }
    bool get_IsFreeTraining() const override { return isFreeTraining; }
    bool get_IsLessonOver() const override { return isLessonOver; }
    bool get_PlacementMode() const override { return placementMode; }
    int32_t get_TierId() const override { return tierId; }
    int32_t get_StageId() const override { return stageId; }
    int32_t get_LevelId() const override { return levelId; }
    void on_start() override {}
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    // Null, so code run on this mode must not depend on having difficulty settings.
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return nullptr; }

protected:
    bool internal_equal_to(const GameMode& other) const override
    {
        // The cast is unchecked, so other has to be a StandInGameMode too. Only the kind counts:
        // two Survival modes with levelId 1 and 2 compare equal.
        return kind == static_cast<const StandInGameMode&>(other).kind;
    }
};

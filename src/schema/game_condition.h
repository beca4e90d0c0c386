#pragma once
// GameCondition: the persisted predicate that configuration data attaches to
// whatever the menus may show as locked (stage select, arcade, challenges,
// gallery, biographies, campaign difficulties, the onboarding tutorials,
// extras entries). Abstract; eight kinds, each stored under its class tag.
// So far their stored form; evaluating them and their locked reasons come
// with the game modes, declared on these classes.

#include "core/string.h"
#include "core/record.h"

#include <cstdint>

class GameCondition {
public:
    virtual ~GameCondition() = 0;

    class StoryStageFinished;
    class CampaignAllStagesFinished;
    class AllStagesAverageMinimumRank;
    class Constant;
    class PreviousStageCompleted;
    class IsNewGame;
    class LegacyModeOff;
    class SurvivalReward;
};
inline GameCondition::~GameCondition() = default;

class GameCondition::StoryStageFinished : public GameCondition {
public:
    int32_t stageId = 0;
};

class GameCondition::CampaignAllStagesFinished : public GameCondition {
public:
    int32_t difficultyId = 0;
};

class GameCondition::AllStagesAverageMinimumRank : public GameCondition {
public:
    int32_t tierId = 0;
    int32_t minimumRank = 0;
};

class GameCondition::Constant : public GameCondition {
public:
    Constant() = default;
    Constant(bool value_, String lockedReason_) : value(value_), lockedReason(std::move(lockedReason_)) {}
    bool value = false;
    String lockedReason;
};

class GameCondition::PreviousStageCompleted : public GameCondition {
public:
    PreviousStageCompleted() = default;
    explicit PreviousStageCompleted(int32_t stageId_) : stageId(stageId_) {}
    int32_t stageId = 0;
};

class GameCondition::IsNewGame : public GameCondition {};

class GameCondition::LegacyModeOff : public GameCondition {
public:
    LegacyModeOff() = default;
    explicit LegacyModeOff(int32_t controller_) : controller(controller_) {}
    int32_t controller = 0;
};

class GameCondition::SurvivalReward : public GameCondition {
public:
    String rewardId;
};

KEX_CLASS(GameCondition)
KEX_SUBCLASS(GameCondition::StoryStageFinished, GameCondition, 1,
    KEX_FIELD(1, stageId))
KEX_SUBCLASS(GameCondition::CampaignAllStagesFinished, GameCondition, 2,
    KEX_FIELD(1, difficultyId))
KEX_SUBCLASS(GameCondition::AllStagesAverageMinimumRank, GameCondition, 3,
    KEX_FIELD(1, tierId),
    KEX_FIELD(3, minimumRank))
KEX_SUBCLASS(GameCondition::Constant, GameCondition, 4,
    KEX_FIELD(1, value),
    KEX_FIELD(2, lockedReason))
KEX_SUBCLASS(GameCondition::PreviousStageCompleted, GameCondition, 5,
    KEX_FIELD(1, stageId))
KEX_SUBCLASS(GameCondition::IsNewGame, GameCondition, 6)
KEX_SUBCLASS(GameCondition::LegacyModeOff, GameCondition, 7,
    KEX_FIELD(1, controller))
KEX_SUBCLASS(GameCondition::SurvivalReward, GameCondition, 8,
    KEX_FIELD(1, rewardId))

#pragma once
// The objective command of the tutorial and training scripts: it waits
// until the players have performed a list of moves, showing an objective
// text with button pictures, and rewinds its timeline when they fail. Its
// progress lives apart, in a command instance (wait_objective::Instance)
// that the level state keeps. Stored form: kind 102 of the command record
// and of the command instance.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/function_data.h"
#include "schema/function_instance.h"
#include "schema/training_move_enum.h"

#include <cstdint>
#include <memory>

class FunctionData::wait_objective final : public FunctionData {
public:
    // The actions whose buttons an objective text shows. 1 to 12 are not
    // values of it.
    enum class CommandEnum : int32_t {
        none = 0,
        jump = 13,
        attack = 14,
        special = 15,
        pickup = 16,
        backAttack = 17,
        starMove = 18,
        forward = 19,
        backward = 20,
        up = 21,
        down = 22,
        backAtt_0 = 23,
        backAtt_1 = 24,
    };

    // One move to perform.
    class Objective {
    public:
        // The localisation key of the move's label; when blank the key is
        // "TRN_" and the upper-cased moveName (or name of the move).
        String moveLabel;
        String moveName;  // takes precedence over the move
        TrainingMoveEnum move = TrainingMoveEnum::hit;
        String buttons = "X";  // the button and direction characters shown
        // Conditions of the move; one that fails resets the progress.
        bool needsLink = false;
        bool needsGrab = false;
        bool needsInAir = false;
        bool needsEnemyInAir = false;
        bool needsWeapon = false;
        bool needsRunning = false;
        bool needsStun = false;  // one character is watched
    };

    class Instance;

    // One empty slot until data says otherwise; null slots are never written.
    Array<std::shared_ptr<Objective>> objectiveArray = Array<std::shared_ptr<Objective>>(1);
    int32_t maxIdleTime = 120;  // 0 turns the idle limit off
    int32_t noHitTimer = 0;
    // Frames by which the running timeline is set back when the objective
    // fails (not below 0).
    int32_t framesToRewindOnFail = 0;
    String objectiveText;
    int32_t framesToWaitOnceDone = 60;
    Array<CommandEnum> actionArray;
    bool skipWithLegacyInputs = false;
};

// The progress of one objective command.
class FunctionData::wait_objective::Instance final : public FunctionInstance {
public:
    int32_t objectiveId = 0;  // the objective in progress
    // The level's index of the timeline that runs the command, stored each
    // time it runs; the rewind on failure applies only when it is 0 or more.
    int32_t parentTimelineId = -1;
    bool done = false;
    int32_t timer = 0;
    int32_t noHitTimer = 0;
    bool playerGotHit = false;
    int32_t idleTimer = 0;
    bool startIdleTimer = false;
};

KEX_ENUM(FunctionData::wait_objective::CommandEnum, none, jump, attack, special, pickup, backAttack, starMove, forward,
         backward, up, down, backAtt_0, backAtt_1)
KEX_CLASS(FunctionData::wait_objective::Objective,
    KEX_FIELD(11, moveLabel),
    KEX_FIELD(3, moveName),
    KEX_FIELD(1, move),
    KEX_FIELD(2, buttons),
    KEX_FIELD(4, needsLink),
    KEX_FIELD(5, needsGrab),
    KEX_FIELD(6, needsInAir),
    KEX_FIELD(7, needsEnemyInAir),
    KEX_FIELD(8, needsWeapon),
    KEX_FIELD(9, needsRunning),
    KEX_FIELD(10, needsStun))
KEX_SUBCLASS(FunctionData::wait_objective, FunctionData, 102,
    KEX_FIELD(1, objectiveArray),
    KEX_FIELD(11, maxIdleTime),
    KEX_FIELD(10, noHitTimer),
    KEX_FIELD(3, framesToRewindOnFail),
    KEX_FIELD(2, objectiveText),
    KEX_FIELD(5, framesToWaitOnceDone),
    KEX_FIELD(4, actionArray),
    KEX_FIELD(6, skipWithLegacyInputs))
KEX_SUBCLASS(FunctionData::wait_objective::Instance, FunctionInstance, 102,
    KEX_FIELD(1, objectiveId),
    KEX_FIELD(3, parentTimelineId),
    KEX_FIELD(2, done),
    KEX_FIELD(4, timer),
    KEX_FIELD(5, noHitTimer),
    KEX_FIELD(6, playerGotHit),
    KEX_FIELD(7, idleTimer),
    KEX_FIELD(8, startIdleTimer))

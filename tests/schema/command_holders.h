#pragma once
// Test records that hold commands the way real owners do: a keyframe-like
// record with one command member (field 2), and a level-state-like record
// with the two kind-typed members (fields 25 and 26, present from the
// constructor) and the list of command instances (field 27).
// register_command_holders() adds them to the registry and the type model.

#include "core/list.h"
#include "core/record.h"
#include "schema/commands/flow_commands.h"
#include "schema/function_instance.h"

#include <memory>

class KeyframeHolder {
public:
    std::shared_ptr<FunctionData> function;
};
KEX_CLASS(KeyframeHolder,
    KEX_FIELD(2, function),
    KEX_PROTO_ROOT)

class LevelStateHolder {
public:
    std::shared_ptr<FunctionData::count_ennemies> survivalCountEnemiesFunction =
        std::make_shared<FunctionData::count_ennemies>();
    std::shared_ptr<FunctionData::check_enemy_life> survivalCheckEnemyLifeFunction =
        std::make_shared<FunctionData::check_enemy_life>();
    List<std::shared_ptr<FunctionInstance>> functionInstanceList = List<std::shared_ptr<FunctionInstance>>::make();
};
KEX_CLASS(LevelStateHolder,
    KEX_FIELD(25, survivalCountEnemiesFunction),
    KEX_FIELD(26, survivalCheckEnemyLifeFunction),
    KEX_FIELD(27, functionInstanceList),
    KEX_PROTO_ROOT)

void register_command_holders();

#pragma once
// ScriptedLevel: a running level (support/running_level.h) with the command
// kinds and the level scripting installed as the program installs them,
// and helpers that build a level's object tree in the asset cache. The
// tables go back to their defaults afterwards.

#include "gameplay/function_context.h"
#include "gameplay/level_links.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/command_kinds.h"
#include "schema/function_kind_table.h"
#include "schema/level_data.h"
#include "support/running_level.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A command that answers as the test says and counts its runs.
class Answer final : public FunctionData {
public:
    explicit Answer(FunctionResultEnum value = FunctionResultEnum::none) : answer(value) {}
    void execute(FunctionContext_s& context) override
    {
        ++runs;
        seen.push_back(context.result);
        if (answer != FunctionResultEnum::none) context.result = answer;
    }
    FunctionResultEnum answer;
    int32_t runs = 0;
    std::vector<FunctionResultEnum> seen;  // the result each run found
};

class ScriptedLevel : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        scripting::install();
    }
    void TearDown() override
    {
        function_kinds::install(function_kinds::Table{});
        level_links::install(LevelLinks{});
        RunningLevel::TearDown();
    }

    template <class T>
    static std::shared_ptr<T> object(int32_t id = -1, const char* name = nullptr)
    {
        auto o = std::make_shared<T>();
        o->id = id;
        if (name != nullptr) o->name = String(name);
        return o;
    }

    static std::shared_ptr<LevelObject::Group> group(const char* name, std::initializer_list<std::shared_ptr<LevelObject>> children,
                                                      LevelObject::Group::GroupTypeEnum type = LevelObject::Group::GroupTypeEnum::scene)
    {
        auto g = std::make_shared<LevelObject::Group>();
        if (name != nullptr) g->set_Name(String(name));
        g->groupType = type;
        g->childArray = Array<std::shared_ptr<LevelObject>>::from(std::vector<std::shared_ptr<LevelObject>>(children));
        return g;
    }

    static std::shared_ptr<LevelObject::Timeline::Keyframe> keyframe(int32_t time, std::shared_ptr<FunctionData> function)
    {
        auto k = std::make_shared<LevelObject::Timeline::Keyframe>();
        k->set_Time(time);
        k->function = std::move(function);
        return k;
    }

    static std::shared_ptr<LevelObject::Timeline> timeline(std::initializer_list<std::shared_ptr<LevelObject::Timeline::Keyframe>> keys,
                                                           int32_t frameDuration = 10, bool active = true)
    {
        auto t = std::make_shared<LevelObject::Timeline>();
        t->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>::from(
            std::vector<std::shared_ptr<LevelObject::Timeline::Keyframe>>(keys));
        t->frameDuration = frameDuration;
        t->defaultActive = active;
        return t;
    }

    // Makes the level's data from these root groups (lists built as a load
    // builds them), sizes the instance arrays and starts the timelines that
    // start active.
    std::shared_ptr<LevelData> use_level(std::initializer_list<std::shared_ptr<LevelObject::Group>> roots)
    {
        data = std::make_shared<LevelData>();
        data->groupArray = Array<std::shared_ptr<LevelObject::Group>>::from(std::vector<std::shared_ptr<LevelObject::Group>>(roots));
        data->on_root_asset_modified("levels/scripted");
        put("levels/scripted", data);
        level->levelDataRef.set_Path("levels/scripted");
        level_links::get().update_instance_arrays(*level);
        for (int32_t i = 0; i < data->_timelineArray.Length(); ++i)
            level->timelineInstanceArray[i].active = data->_timelineArray[i]->defaultActive;
        return data;
    }

    // One frame of the scripting pass, as the game state's frame starts it.
    void script_frame()
    {
        state->_didGotoNextSceneThisFrame = false;
        level->update_level_scripting();
    }

    std::shared_ptr<LevelData> data;
};

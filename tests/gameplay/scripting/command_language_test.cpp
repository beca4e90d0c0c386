// The command language's core: running a command, its answer, the four
// combinators, the trigger test, keyframe numbering and the per-level state
// of stateful commands.

#include "core/exceptions.h"
#include "gameplay/function_data_extensions.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

namespace {

using R = FunctionResultEnum;
namespace fx = function_data_extensions;

// Checks how commands pass answers around, mostly with Answer commands that give a fixed answer,
// or none, and note how often they ran and what they saw. over() builds a combinator from such
// children and run() executes it on a context with a chosen starting answer, so each result can be
// traced to the children or to the caller. The later tests need a level: there commands get their
// numbers from the timelines, and those numbers lead to each command's data and state.
class CommandLanguage : public ScriptedLevel {};

// An empty list gives a combinator with an array of length zero, which is how the empty cases
// below are made.
template <class Combinator>
std::shared_ptr<Combinator> over(std::initializer_list<std::shared_ptr<FunctionData>> children)
{
    auto combinator = std::make_shared<Combinator>();
    combinator->functionArray = Array<std::shared_ptr<FunctionData>>::from(std::vector<std::shared_ptr<FunctionData>>(children));
    return combinator;
}

// No character is set in the context. The starting answer matters because a command without an
// answer hands it back unchanged.
R run(FunctionData& function, R start = R::none)
{
    FunctionContext_s context;
    context.result = start;
    function.execute(context);
    return context.result;
}

TEST_F(CommandLanguage, TestAnswersTheDefaultForNoCommandAndTrueOnlyForPositive)
{
    EXPECT_TRUE(fx::test(nullptr, true, nullptr, nullptr, nullptr));
    EXPECT_FALSE(fx::test(nullptr, false, nullptr, nullptr, nullptr));
    Answer action;
    // The default is for a missing command only. This one runs but leaves none, which is not
    // positive, so the result is false even with a default of true.
    EXPECT_FALSE(fx::test(&action, true, nullptr, nullptr, nullptr));
    Answer yes(R::positive);
    EXPECT_TRUE(fx::test(&yes, false, nullptr, nullptr, nullptr));
    fx::try_execute(nullptr, nullptr, nullptr, nullptr);
    fx::try_execute(&yes, nullptr, nullptr, nullptr);
    // One run from test() and one from try_execute(). The null command before it did nothing.
    EXPECT_EQ(yes.runs, 2);
}

TEST_F(CommandLanguage, CombinatorsAnswerFromTheirChildren)
{
    const auto action = [] { return std::make_shared<Answer>(); };
    const auto yes = [] { return std::make_shared<Answer>(R::positive); };
    const auto no = [] { return std::make_shared<Answer>(R::negative); };
    struct Case {
        const char* what;
        std::shared_ptr<FunctionData> command;
        R start;
        // The answer left in the context. Cases with no children expect their start back, which is
        // why some begin at positive.
        R expected;
    } cases[] = {
        {"and of two actions", over<FunctionData::and_>({action(), action()}), R::none, R::positive},
        {"or of two actions", over<FunctionData::or_>({action(), action()}), R::none, R::negative},
        {"empty and", over<FunctionData::and_>({}), R::none, R::none},
        {"empty or", over<FunctionData::or_>({}), R::positive, R::positive},
        {"and with a failing child", over<FunctionData::and_>({yes(), no(), yes()}), R::none, R::negative},
        {"or with a passing child", over<FunctionData::or_>({no(), yes()}), R::none, R::positive},
        {"and of actions on a negative context", over<FunctionData::and_>({action()}), R::negative, R::negative},
        {"multiple takes its last child's answer", over<FunctionData::multiple>({yes(), no()}), R::none, R::negative},
        {"multiple of nothing", over<FunctionData::multiple>({}), R::positive, R::positive},
    };
    // None counts differently in the two: and fails only on negative, so two actions pass, while
    // or needs a positive, so two actions fail. On a negative context an action leaves the
    // negative standing, and and fails.
    for (const Case& c : cases) EXPECT_EQ(run(*c.command, c.start), c.expected) << c.what;

    FunctionData::not_ invert;
    // Without a child nothing is inverted, and the caller's answer stays.
    EXPECT_EQ(run(invert, R::positive), R::positive) << "not without a child";
    invert.function = action();
    EXPECT_EQ(run(invert, R::positive), R::negative) << "not over an action hands the caller's answer back inverted";
    // None has no opposite, so it comes back as none.
    EXPECT_EQ(run(invert), R::none) << "not over an action on a fresh context";
    invert.function = no();
    EXPECT_EQ(run(invert), R::positive);
}

TEST_F(CommandLanguage, AndGivesEachChildTheCallersContextAndStopsAtTheFirstFailure)
{
    auto first = std::make_shared<Answer>(R::negative);
    auto second = std::make_shared<Answer>(R::positive);
    auto both = over<FunctionData::and_>({first, second});
    EXPECT_EQ(run(*both, R::positive), R::negative);
    // The child starts from the caller's positive and not from an empty context.
    EXPECT_EQ(first->seen, std::vector<R>{R::positive});
    // After the first negative the remaining children are not run, so their effects don't happen
    // either.
    EXPECT_EQ(second->runs, 0);

    // multiple shares one context: the second child sees the first's answer.
    auto shared = over<FunctionData::multiple>({std::make_shared<Answer>(R::negative), second});
    run(*shared);
    // The same second child is used again. It had not run before, so its single entry comes from
    // this call.
    EXPECT_EQ(second->seen, std::vector<R>{R::negative});
}

TEST_F(CommandLanguage, EveryStoredKindHasABodyAndOneWithoutRaisesNamingTheKind)
{
    // Kinds are stored under 1 to the largest number; 9, 35 and 112 name none.
    const function_kinds::Table table = scripting::command_table();
    for (int32_t kind = 1; kind <= function_kinds::MaxKindId; ++kind)
        EXPECT_EQ(table[static_cast<size_t>(kind)] != nullptr, kind != 9 && kind != 35 && kind != 112) << kind;

    function_kinds::Table without = table;
    // The entry is looked up by the type's own tag, so the test does not depend on the kind's
    // number.
    without[static_cast<size_t>(type_of<FunctionData::spawn_robot>()->subclassTag)] = nullptr;
    function_kinds::install(without);
    FunctionData::spawn_robot unbuilt;
    FunctionContext_s context;
    try {
        unbuilt.execute(context);
        ADD_FAILURE() << "no exception";
    } catch (const NotImplementedException& e) {
        EXPECT_NE(std::string(e.what()).find("spawn_robot"), std::string::npos) << e.what();
    }
    // The full table goes back in, because the altered one would stay installed after this test.
    function_kinds::install(table);
}

TEST_F(CommandLanguage, CheckTriggersAnyOrAll)
{
    Array<TriggerInstance_s> instances(3);
    // Of the three instances only number 1 has fired. A trigger's id is its index in this array.
    instances[1].triggered = true;
    const auto trigger = [](int32_t id) {
        auto t = std::make_shared<LevelObject::CustomTrigger>();
        t->_globalTypeSpecificId = id;
        return t;
    };
    using Triggers = Array<std::shared_ptr<LevelObject::CustomTrigger>>;
    const Triggers none(0);
    const Triggers fired = Triggers::from({trigger(1)});
    const Triggers mixed = Triggers::from({trigger(0), trigger(1)});
    const Triggers outside = Triggers::from({trigger(7)});
    // The last argument picks the mode: false wants all fired, true wants at least one. For an
    // empty list all holds and any does not.
    EXPECT_TRUE(fx::check_triggers(instances, none, false));
    EXPECT_FALSE(fx::check_triggers(instances, none, true));
    EXPECT_TRUE(fx::check_triggers(instances, fired, false));
    // Trigger 0 has not fired, so the same pair fails for all and passes for any.
    EXPECT_FALSE(fx::check_triggers(instances, mixed, false));
    EXPECT_TRUE(fx::check_triggers(instances, mixed, true));
    EXPECT_FALSE(fx::check_triggers(instances, outside, true)) << "an id past the instances has not fired";
}

TEST_F(CommandLanguage, KeyframeCommandsAreNumberedAcrossTimelinesSkippingEmptyKeyframes)
{
    // The keyframe without a command takes no number, so this timeline uses 0 and 1 and the next
    // one goes on at 2.
    auto first = timeline({keyframe(0, std::make_shared<Answer>()), keyframe(1, nullptr), keyframe(2, std::make_shared<Answer>())});
    auto secondA = std::make_shared<Answer>();
    auto secondB = std::make_shared<Answer>();
    auto second = timeline({keyframe(0, secondA), keyframe(4, secondB)});
    use_level({group("S", {first, second})});
    EXPECT_EQ(secondA->_globalId, 2);
    EXPECT_EQ(secondB->_globalId, 3);
    EXPECT_EQ(data->_functionDataArray.Length(), 4);
    // The number is also the index in the level data's array, which is how a command is found
    // again from its id.
    EXPECT_EQ(data->_functionDataArray[3].get(), secondB.get());
}

TEST_F(CommandLanguage, EachStatefulCommandFindsItsOwnInstanceInItsLevel)
{
    // Two commands of one kind, so finding an instance by type alone would mix them up.
    auto a = std::make_shared<FunctionData::wait_objective>();
    auto b = std::make_shared<FunctionData::wait_objective>();
    use_level({group("S", {timeline({keyframe(0, a), keyframe(1, b)})})});
    using Instance = FunctionData::wait_objective::Instance;
    const auto ia = fx::get_instance<Instance>(*a);
    const auto ib = fx::get_instance<Instance>(*b);
    EXPECT_NE(ia, ib);
    // Asking again returns the instance made the first time; four calls leave two entries in the
    // list.
    EXPECT_EQ(fx::get_instance<Instance>(*a), ia);
    EXPECT_EQ(fx::get_instance<Instance>(*b), ib);
    EXPECT_EQ(level->functionInstanceList.Count(), 2);
    // The way back: from an instance to the command it belongs to.
    EXPECT_EQ(fx::get_data<FunctionData::wait_objective>(*ib), b);

    // A command off any keyframe has no data to find: none, not a read
    // outside the level's commands.
    FunctionData::wait_objective loose;
    EXPECT_EQ(fx::get_data<FunctionData::wait_objective>(*fx::get_instance<Instance>(loose)), nullptr);

    auto pushed = std::make_shared<LevelState>();
    // The pushed level uses the same data, so the command keeps its number and only the state list
    // differs.
    pushed->levelDataRef = level->levelDataRef;
    state->levelStateList.Add(pushed);
    // Instances are made on first request, so the new list is still empty here.
    EXPECT_EQ(pushed->functionInstanceList.Count(), 0);
    EXPECT_NE(fx::get_instance<Instance>(*a), ia) << "a pushed level starts its commands' state afresh";
}

}  // namespace

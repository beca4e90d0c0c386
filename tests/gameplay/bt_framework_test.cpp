// The behaviour-tree framework: the update and reset protocol, the five
// composites and the five decorators, driven through scripted leaves (a
// test kind whose answers a test sets) under an enemy of the fighter stage.
#include "gameplay/ai/bt_trees.h"
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "persistence/reflection.h"
#include "fighter_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <memory>
#include <vector>

namespace {

using Result = BtNodeInstance::ResultEnum;
using NodeData = std::shared_ptr<BtNodeData>;
using Node = std::shared_ptr<BtNodeInstance>;

// A leaf that answers what the test queued (running once the queue is empty)
// and counts its updates and resets.
class ScriptedLeaf : public BtNodeData {};
// Answers are taken from the front, one per update, and an empty queue keeps answering running
// without an error. A test that counts updates can therefore leave the queue empty, and a finished
// result seen later must come from the parent's stored state.
class ScriptedLeafInstance : public BtNodeInstanceBase<ScriptedLeaf, ScriptedLeafInstance> {
public:
    std::deque<Result> answers;
    int32_t updates = 0;
    int32_t resets = 0;
    Result internal_update(const ScriptedLeaf& /*data*/) override
    {
        // Counted before the queue is looked at, so updates that answer running from an empty
        // queue count too.
        ++updates;
        if (answers.empty()) return Result::running;
        const Result next = answers.front();
        answers.pop_front();
        return next;
    }
    void internal_reset(const ScriptedLeaf& /*data*/) override { ++resets; }
};

// A composite or decorator of data kind TData over scripted leaves; the
// leaves' instances are kept for the test to script and watch.
template <class TData, class TInstance>
struct Tree {
    std::shared_ptr<TData> data = std::make_shared<TData>();
    std::shared_ptr<TInstance> instance = std::make_shared<TInstance>();
    // Shared with the instance's child array, so scripting a leaf here changes what the tree runs,
    // and leaves[i] is child i.
    std::vector<std::shared_ptr<ScriptedLeafInstance>> leaves;

    // Builds the data children and instance children side by side, so that index i means the same
    // leaf in both arrays. Weights may be shorter than leafCount; the leaves beyond them keep
    // their default weight.
    explicit Tree(int32_t leafCount, std::vector<Fix> weights = {})
    {
        Array<NodeData> dataChildren(leafCount);
        Array<Node> instanceChildren(leafCount);
        for (int32_t i = 0; i < leafCount; ++i) {
            auto leaf = std::make_shared<ScriptedLeaf>();
            if (i < static_cast<int32_t>(weights.size())) leaf->weight = weights[static_cast<size_t>(i)];
            dataChildren[i] = leaf;
            leaves.push_back(std::make_shared<ScriptedLeafInstance>());
            instanceChildren[i] = leaves.back();
        }
        data->set_ChildArray(dataChildren);
        instance->set_ChildArray(instanceChildren);
        // Both arrays have to be in place before these two calls, since they are handed the whole
        // node. They run once here with the data's defaults, so a setting that permanent_init
        // reads needs another call after a test changes it.
        instance->reset(*data);
        instance->permanent_init(*data);
    }
    // Goes through update_root, as for a tree's top node, rather than calling the instance's own
    // update.
    Result update() { return bt_trees::update_root(*data, *instance); }
};

// Nodes find the AI they act for in the global game::character, so SetUp points it at the enemy.
// The generator gets a fixed seed, which makes random choices repeat from run to run.
class BehaviourTreeFramework : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        state->random->init(4321);
        enemy = spawn(-1, FixVec3(Fix::from_int(5), Fix(), Fix()));
        player = spawn(0);
        game::character = enemy;
    }
    // The cast is unchecked and relies on the enemy having been spawned with player id -1, which
    // gives it an AI controller.
    AiCharacterController& ai() { return static_cast<AiCharacterController&>(*enemy->controller); }

    std::shared_ptr<Character> enemy;
    std::shared_ptr<Character> player;
};

TEST_F(BehaviourTreeFramework, ASequenceStepsOneChildPerFrameAndResetsAfterItsLast)
{
    // The first update ends child 0 but answers running and leaves child 1 untouched; the second
    // runs child 1 and answers succeeded. The index is then back at 0, ready for another pass.
    Tree<BtSequence, BtSequenceInstance> tree(2);
    tree.leaves[0]->answers = {Result::succeeded};
    tree.leaves[1]->answers = {Result::succeeded};
    EXPECT_EQ(tree.update(), Result::running);
    EXPECT_EQ(tree.leaves[1]->updates, 0);
    // Building the tree may already have reset the leaf, so the test asks for growth from here and
    // not for a fixed number.
    const int32_t resetsBefore = tree.leaves[1]->resets;
    EXPECT_EQ(tree.update(), Result::succeeded);
    EXPECT_EQ(tree.leaves[1]->updates, 1);
    EXPECT_EQ(tree.instance->childIndex, 0);
    EXPECT_GT(tree.leaves[1]->resets, resetsBefore);
}

TEST_F(BehaviourTreeFramework, ASynchronisedSequenceRunsItsFirstChildInTheFirstHalfOfEachPeriod)
{
    Tree<BtSequence, BtSequenceInstance> tree(2);
    tree.data->synchronisePeriod = 60;
    // The place in the period is the frame modulo 60, and each of the two children owns 30 frames:
    // 29 is still child 0, 30 is child 1, and 95 is 35 into its period, so child 1. The leaves
    // keep answering running, so the switch comes from the clock and not from a child that
    // finished.
    for (const auto& [frame, child] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 0}, {95, 1}}) {
        state->framesElapsed = frame;
        const int32_t before0 = tree.leaves[0]->updates, before1 = tree.leaves[1]->updates;
        tree.update();
        EXPECT_EQ(tree.leaves[0]->updates - before0, child == 0 ? 1 : 0) << frame;
        EXPECT_EQ(tree.leaves[1]->updates - before1, child == 1 ? 1 : 0) << frame;
    }
}

TEST_F(BehaviourTreeFramework, ASelectorTriesEveryFailingChildInOneFrame)
{
    for (const bool loop : {false, true}) {
        Tree<BtSelector, BtSelectorInstance> tree(3);
        tree.data->loop = loop;
        for (const auto& leaf : tree.leaves) leaf->answers = {Result::failed};
        // Looping changes the answer when all children fail, from failed to running, but starts no
        // second pass in that frame: each leaf is still updated once.
        EXPECT_EQ(tree.update(), loop ? Result::running : Result::failed);
        for (const auto& leaf : tree.leaves) EXPECT_EQ(leaf->updates, 1);
    }
}

TEST_F(BehaviourTreeFramework, AParallelNodeAnswersAChildsResultTheFrameAfterItCame)
{
    Tree<BtParallel, BtParallelInstance> tree(2);
    tree.leaves[0]->answers = {Result::succeeded};
    tree.leaves[1]->answers = {Result::succeeded};
    // Both leaves have already succeeded here, yet the node answers running. Their queues are now
    // empty, so the success of the next update must come from the results it stored.
    EXPECT_EQ(tree.update(), Result::running);
    EXPECT_EQ(tree.update(), Result::succeeded);
}

TEST_F(BehaviourTreeFramework, AnInitialCooldownHoldsItsChildUntilTheSixtiethFrameOfTheTree)
{
    Tree<BtCooldownDecorator, BtCooldownDecoratorInstance> tree(1);
    tree.data->initialCooldownDuration = 60;
    // The timer was set when the tree was built; a fresh instance of this data gets it again.
    tree.instance->permanent_init(*tree.data);
    // While the timer holds, the decorator answers failed and does not touch its child; updates 1
    // to 59 are refused and the 60th runs it.
    for (int32_t frame = 1; frame <= 59; ++frame) EXPECT_EQ(tree.update(), Result::failed) << frame;
    EXPECT_EQ(tree.leaves[0]->updates, 0);
    EXPECT_EQ(tree.update(), Result::running);
    EXPECT_EQ(tree.leaves[0]->updates, 1);
}

TEST_F(BehaviourTreeFramework, ACooldownSetOnSuccessLetsAFailedChildInAgainNextFrame)
{
    Tree<BtCooldownDecorator, BtCooldownDecoratorInstance> tree(1);
    tree.data->setTimerOnSuccess = true;
    // The failure sets no timer, so the second update reaches the child again. Its success sets
    // the timer to 120, the third update is refused, and the last queued answer stays unused.
    tree.leaves[0]->answers = {Result::failed, Result::succeeded, Result::running};
    EXPECT_EQ(tree.update(), Result::failed);
    EXPECT_EQ(tree.update(), Result::succeeded);
    EXPECT_EQ(tree.instance->timer, 120);
    EXPECT_EQ(tree.update(), Result::failed);
    EXPECT_EQ(tree.leaves[0]->updates, 2);
}

TEST_F(BehaviourTreeFramework, ARandomSelectorWithoutWeightsOrTokenChildAlwaysRunsItsFirstChild)
{
    // With all weights zero there is nothing to draw between, and the choice falls to child 0.
    Tree<BtRandomSelector, BtRandomSelectorInstance> tree(3, {Fix(), Fix(), Fix()});
    tree.data->loop = true;
    // Each leaf gets enough successes for all 20 frames, so the selector has to choose again every
    // time and a stray pick would show in the counts of the others.
    for (auto& leaf : tree.leaves) leaf->answers = std::deque<Result>(20, Result::succeeded);
    for (int32_t frame = 0; frame < 20; ++frame) tree.update();
    EXPECT_EQ(tree.leaves[0]->updates, 20);
    EXPECT_EQ(tree.leaves[1]->updates + tree.leaves[2]->updates, 0);
}

TEST_F(BehaviourTreeFramework, ADeckOfCardsDealsEveryChildBeforeAnyAgainAcrossEntries)
{
    Tree<BtRandomSelector, BtRandomSelectorInstance> tree(3);
    // The deck lives in the instance, so it has to survive each finished entry; a reset that
    // refilled it would let a child come up twice in a round.
    tree.data->deckOfCards = true;
    std::vector<int32_t> dealt;
    for (int32_t entry = 0; entry < 6; ++entry) {
        std::vector<int32_t> before;
        for (const auto& leaf : tree.leaves) {
            // The queue is replaced, not extended, so a leaf that was not dealt does not pile up
            // answers from earlier entries.
            leaf->answers = {Result::succeeded};
            before.push_back(leaf->updates);
        }
        ASSERT_EQ(tree.update(), Result::succeeded);
        for (int32_t i = 0; i < 3; ++i)
            if (tree.leaves[static_cast<size_t>(i)]->updates != before[static_cast<size_t>(i)]) dealt.push_back(i);
    }
    ASSERT_EQ(dealt.size(), 6u);
    // Six entries make two rounds of three. Sorting drops the order within a round: 2, 0, 1 and
    // then 1, 2, 0 would pass, while 2, 0, 2 would not.
    for (const size_t start : {0u, 3u}) {
        std::vector<int32_t> round(dealt.begin() + static_cast<long>(start), dealt.begin() + static_cast<long>(start) + 3);
        std::sort(round.begin(), round.end());
        EXPECT_EQ(round, (std::vector<int32_t>{0, 1, 2}));
    }
}

// The token-or-move-toward child is taken when Next(0, 101) is at most the
// percentage; the draws are checked against a generator seeded alike.
TEST_F(BehaviourTreeFramework, TheTokenChildIsTakenWhenTheDrawIsWithinTheTokenPercentage)
{
    // At 100 each draw has to fall to the token child; at 0 a draw of exactly 0 still does,
    // because the comparison includes the percentage itself.
    for (const int32_t percentage : {100, 0, 50}) {
        mode->difficulty->tokenMovePercentage = percentage;
        mode->difficulty->is3p4pExceptionsEnabled = false;
        auto data = std::make_shared<BtRandomSelector>();
        auto wait = std::make_shared<BtWait>();
        auto token = std::make_shared<BtTokenDecorator>();
        data->set_ChildArray(Array<NodeData>{wait, token});
        const Node instance = bt_trees::create_full_instance(*data);
        auto& selector = static_cast<BtRandomSelectorInstance&>(*instance);
        for (int32_t draw = 0; draw < 30; ++draw) {
            // Copied before the choice, so drawing from the copy predicts the selector's first
            // draw without moving the game's own generator.
            RandomGenerator expected = *state->random;
            selector.choose_random_child(*data);
            const bool byToken = expected.Next(0, 101) <= percentage;
            // Nothing is asserted when the draw is above the percentage, as the choice then goes
            // on by other means.
            if (byToken) { EXPECT_EQ(selector.childIndex, 1); }
            if (percentage == 100) { EXPECT_TRUE(byToken); }
        }
    }
}

TEST_F(BehaviourTreeFramework, TwoAisOnOneTargetShareOneTokenWhichTheHolderKeepsOnlyWhileAsserting)
{
    // The token belongs to the target, so both AIs must aim at the same player to compete for it.
    auto second = spawn(-1, FixVec3(Fix::from_int(6), Fix(), Fix()));
    auto token = std::make_shared<BtTokenDecorator>();
    token->set_ChildArray(Array<NodeData>{std::make_shared<BtWait>()});
    mode->difficulty->alwaysPassTokenDecorator = false;
    // Two instances over one data node: the settings are shared, while what each AI has going on
    // stays in its own instance.
    const Node first = bt_trees::create_full_instance(*token);
    const Node other = bt_trees::create_full_instance(*token);
    for (const auto& character : {enemy, second}) {
        // The acting character has to be switched before each update, or the token would be asked
        // for in the name of the wrong AI.
        game::character = character;
        static_cast<AiCharacterController&>(*character->controller).targetCharacterRef.uid = player->uid;
    }
    game::character = enemy;
    EXPECT_EQ(first->update(*token), Result::running);
    EXPECT_TRUE(player->get_token(AiTokenEnum::goonAttack));
    game::character = second;
    EXPECT_EQ(other->update(*token), Result::failed);
    // The holder's frame ends without asserting it: released that frame.
    game::character = enemy;
    ai().isFirstFrame = false;
    // In the hit state the controller's update ends without the tree asserting the token again,
    // and so its list empties and the target's token is free for the second AI.
    enemy->state = CharacterState::create(CharacterStateKind::StandHit);
    ai().update();
    EXPECT_EQ(ai().tokenList.Count(), 0);
    EXPECT_FALSE(player->get_token(AiTokenEnum::goonAttack));
    game::character = second;
    EXPECT_EQ(other->update(*token), Result::running);
}

TEST_F(BehaviourTreeFramework, ACheckPhaseWithoutComparisonAlwaysFails)
{
    Tree<BtCheckPhase, BtCheckPhaseInstance> tree(1);
    // The phases match in each round, and the leaf would answer running if reached, so the failure
    // comes from the comparison that was left unset.
    for (const int32_t phase : {-1, 0, 3}) {
        ai().phase = phase;
        tree.data->phaseId = phase;
        EXPECT_EQ(tree.update(), Result::failed);
    }
}

TEST_F(BehaviourTreeFramework, EveryDataKindBuildsTheInstanceKindOfItsNumber)
{
    // Walks the registered kinds instead of a written list, so a newly added data kind is tested
    // too and fails here until create_full_instance builds an instance with its number.
    for (const reflection::DerivedClass_s& kind : reflection::get_instantiable_derived_class_array(type_of<BtNodeData>())) {
        const Object made = reflection::create_instance(kind.type);
        const auto data = unbox<std::shared_ptr<BtNodeData>>(made);
        const Node instance = bt_trees::create_full_instance(*data);
        ASSERT_TRUE(instance) << kind.type->fullName;
        EXPECT_EQ(type_build::runtime_type<BtNodeInstance>(*instance)->subclassTag, kind.type->subclassTag);
    }
}

}  // namespace

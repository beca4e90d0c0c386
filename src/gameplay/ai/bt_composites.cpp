// The composite nodes: sequence, selector, random selector, parallel and
// parallel selector.
#include "core/exceptions.h"
#include "gameplay/ai/ai_scratch.h"
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/game.h"

#include <string>

namespace {

using Result = BtNodeInstance::ResultEnum;

// Compared with a draw from 0 to 100, so 96 of the 101 outcomes pass.
constexpr int32_t exceptionsTokenPercentage = 95;

// The noreturn attribute matters to the random selector, whose switch ends on this call with no
// return after it.
[[noreturn]] void unexpected_result(const char* node, Result result)
{
    throw Exception(std::string(node) + ": unexpected child result " + std::to_string(static_cast<int32_t>(result)));
}

}  // namespace

// --- Sequence ---

void BtSequenceInstance::internal_reset(const BtSequence& /*data*/) { childIndex = 0; }

// At most one child is updated per call. When it finishes, the next one starts on the following
// update, and the sequence reports running in between.
BtNodeInstance::ResultEnum BtSequenceInstance::internal_update(const BtSequence& data)
{
    const int32_t period = data.synchronisePeriod;
    // The frame counter overrides the stored index, so sequences with the same period change child
    // on the same frame. With a period of 60, frames 0 to 29 of each cycle pick child 0 and frames
    // 30 to 59 pick child 1.
    if (period > 0) childIndex = game::state->framesElapsed % period < period / 2 ? 0 : 1;
    const BtNode_s child = get_child(data, childIndex);
    if (child.IsNull()) return Result::failed;
    switch (const Result result = child.update()) {
    case Result::running:
        return Result::running;
    case Result::succeeded:
        break;
    case Result::failed:
        if (!data.continueOnFailure) return Result::failed;
        break;
    default:
        unexpected_result("BtSequence", result);
    }
    ++childIndex;
    return childIndex < data_child_count(data) ? Result::running : Result::succeeded;
}

// --- Selector ---

void BtSelectorInstance::internal_reset(const BtSelector& /*data*/) { childId = 0; }

// Failed children are passed over within a single update, unlike in the sequence. The index is
// kept between updates, so a running child is resumed without trying the earlier ones again. A
// null child counts as failed.
BtNodeInstance::ResultEnum BtSelectorInstance::internal_update(const BtSelector& data)
{
    const int32_t count = data_child_count(data);
    if (count == 0) return Result::failed;
    while (true) {
        const BtNode_s child = get_child(data, childId);
        const Result result = child.IsNull() ? Result::failed : child.update();
        if (result == Result::running) return Result::running;
        if (result == Result::succeeded) {
            // A looping selector returns running after going back to the first child; continuing
            // in the same update could spin without end if a child succeeded each time.
            if (!data.loop) return Result::succeeded;
            childId = 0;
            return Result::running;
        }
        if (++childId < count) continue;
        if (!data.loop) return Result::failed;
        childId = 0;
        return Result::running;
    }
}

// --- Random selector ---

void BtRandomSelectorInstance::internal_reset(const BtRandomSelector& /*data*/) { childIndex = -1; }

BtNodeInstance::ResultEnum BtRandomSelectorInstance::internal_update(const BtRandomSelector& data)
{
    if (data_child_count(data) == 0) return data.loop ? Result::running : Result::failed;
    // The draw is put off until the first update after a reset, so a reset alone uses up no random
    // number and no card of the deck.
    if (childIndex == -1) choose_random_child(data);
    const BtNode_s child = get_child(data, childIndex);
    const Result result = child.IsNull() ? Result::failed : child.update();
    switch (result) {
    case Result::running:
        return Result::running;
    case Result::succeeded:
    case Result::failed:
        if (!data.loop) return result;
        // The new child is drawn now but first updated on the next call.
        choose_random_child(data);
        return Result::running;
    default:
        unexpected_result("BtRandomSelector", result);
    }
}

// Draws in one of three ways: from a deck in which each child comes up once per round, by a
// percentage roll for the first token or move-toward child, or by weight when that roll misses or
// there is no such child.
void BtRandomSelectorInstance::choose_random_child(const BtRandomSelector& data)
{
    RandomGenerator& random = game::Random();
    const Array<std::shared_ptr<BtNodeData>> children = data.ChildArray();
    const int32_t count = data_child_count(data);
    if (data.deckOfCards) {
        // Same length: the deck keeps its storage (and its drawn cards).
        if (deckArray.is_null() || deckArray.Length() != count) {
            Array<bool> resized(count);
            for (int32_t i = 0; !deckArray.is_null() && i < count && i < deckArray.Length(); ++i) resized[i] = deckArray[i];
            deckArray = resized;
        }
        List<int32_t>& candidates = ai_scratch::child_indexes();
        // The scratch list is handed out by reference and may still hold the indexes of an earlier
        // draw.
        candidates.Clear();
        for (int32_t i = 0; i < count; ++i)
            if (!deckArray[i]) candidates.Add(i);
        // All cards are drawn, so a new round starts with every child back in. The child that
        // closed the last round can therefore open this one.
        if (candidates.Count() == 0) {
            for (int32_t i = 0; i < count; ++i) {
                deckArray[i] = false;
                candidates.Add(i);
            }
        }
        childIndex = candidates[random.Next(0, candidates.Count())];
        deckArray[childIndex] = true;
        return;
    }
    const Array<std::shared_ptr<BtNodeInstance>>& instances = ChildArray();
    for (int32_t i = 0; i < count && i < ChildCount(); ++i) {
        BtNodeInstance* instance = instances[i].get();
        if (!dynamic_cast<BtTokenDecoratorInstance*>(instance) && !dynamic_cast<BtMoveTowardTargetInstance*>(instance))
            continue;
        const int32_t percentage = Is3pOr4pExceptions() ? exceptionsTokenPercentage : DifficultySettings().tokenMovePercentage;
        // The draw runs from 0 to 100, so a percentage of 100 passes each time and 50 passes in 51
        // cases of 101. After a miss, the weighted draw can still pick this same child.
        if (random.Next(0, 101) <= percentage) {
            childIndex = i;
            return;
        }
        break;
    }
    // Raw weights summed in 64 bits, so no sum of data weights wraps.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        if (children[i] && children[i]->weight > Fix()) total += children[i]->weight.raw;
    // The sum has to fit the 32-bit raw value of a Fix, so a larger one is cut to the maximum.
    const Fix limit(static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total));
    const int64_t r = random.get_fix(Fix(), limit).raw;
    int64_t running = 0;
    // The last child stands in if the running sum never reaches `r`. With weights 1 and 3, a draw
    // up to 1 picks child 0 and one above 1 picks child 1.
    childIndex = count - 1;
    for (int32_t i = 0; i < count; ++i) {
        if (children[i] && children[i]->weight > Fix()) running += children[i]->weight.raw;
        if (r <= running) {
            childIndex = i;
            return;
        }
    }
}

// --- Parallel ---

void BtParallelInstance::internal_reset(const BtParallel& data)
{
    const int32_t count = data_child_count(data);
    if (childResultArray.is_null() || childResultArray.Length() != count) childResultArray = Array<ResultEnum>(count);
    // Running here means not finished. internal_update skips children with any other result, so
    // each child is left alone once it has ended.
    for (ResultEnum& result : childResultArray) result = Result::running;
}

BtNodeInstance::ResultEnum BtParallelInstance::internal_update(const BtParallel& data)
{
    if (childResultArray.is_null() || childResultArray.Length() == 0) return Result::failed;
    int32_t running = 0, succeeded = 0, failed = 0;
    for (int32_t i = 0; i < childResultArray.Length(); ++i) {
        switch (childResultArray[i]) {
        case Result::running: {
            const BtNode_s child = get_child(data, i);
            childResultArray[i] = child.IsNull() ? Result::failed : child.update();
            // A child updated in this call counts as running whatever it returned; its result is
            // tallied on the next call. Two children that both succeed on the first call make the
            // node succeed on the second.
            ++running;
            break;
        }
        case Result::succeeded: ++succeeded; break;
        case Result::failed: ++failed; break;
        default: break;
        }
    }
    using Type = BtParallel::TypeEnum;
    if (succeeded == 0 && failed == 0) return Result::running;
    if (running == 0 && failed == 0) return Result::succeeded;
    if (running == 0 && succeeded == 0) return Result::failed;
    // The early exits by type come before the test for running children, so they can end the node
    // while others are unfinished. Once nothing runs, mixed results count as success unless the
    // type is failsIfOneFails.
    if (data.type == Type::succeedsIfOneSucceeds && succeeded > 0) return Result::succeeded;
    if (data.type == Type::failsIfOneFails && failed > 0) return Result::failed;
    if (running > 0) return Result::running;
    return Result::succeeded;
}

// --- Parallel selector ---

void BtParallelSelectorInstance::internal_reset(const BtParallelSelector& /*data*/)
{
    timer = 0;
    runningChildId = -1;
}

void BtParallelSelectorInstance::reset_children(const BtParallelSelector& data, int32_t from)
{
    const int32_t count = data_child_count(data);
    for (int32_t i = from; i < count; ++i)
        if (const BtNode_s child = get_child(data, i); !child.IsNull()) child.reset();
}

// The children are in order of priority and are tried from the first on each update, so an earlier
// one can take over from a later one that was running. Those after the chosen child are reset, so
// they start afresh next time.
BtNodeInstance::ResultEnum BtParallelSelectorInstance::internal_update(const BtParallelSelector& data)
{
    ++timer;
    const int32_t count = data_child_count(data);
    for (int32_t i = 0; i < count; ++i) {
        const BtNode_s child = get_child(data, i);
        const Result result = child.IsNull() ? Result::failed : child.update();
        if (result == Result::succeeded && !data.loop) {
            reset_children(data, i + 1);
            return Result::succeeded;
        }
        // With `loop`, a child that succeeded is passed over like a failed one and the next is
        // tried.
        if (result != Result::running) continue;
        // Once loopDuration is over, the node ends when a different child is about to take over;
        // the one already running may go on. With a duration of 100, child 1 can still be running
        // at 130, and child 0 becoming active then ends the node.
        if (data.loopDuration > 0 && timer >= data.loopDuration && i != runningChildId) return Result::succeeded;
        reset_children(data, i + 1);
        runningChildId = i;
        return Result::running;
    }
    if (!data.loop) return Result::failed;
    // No child is running here. A loopDuration below 1 means no time limit.
    return data.loopDuration < 1 || timer < data.loopDuration ? Result::running : Result::succeeded;
}

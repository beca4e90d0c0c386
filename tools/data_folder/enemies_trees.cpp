/*
 * Assembles behaviour trees out of small node builders. The weight a caller passes goes on the
 * root of the branch, where random_loop's selector can weigh it against its siblings, while the
 * nodes inside get a weight of one.
 */
#include "data_folder/enemies_trees.h"

#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"

namespace enemies {

namespace {

template <class Kind>
std::shared_ptr<Kind> node(Fix weight)
{
    auto made = std::make_shared<Kind>();
    made->weight = weight;
    return made;
}

Node sequence(Fix weight, Array<Node> children)
{
    auto made = node<BtSequence>(weight);
    made->set_ChildArray(std::move(children));
    return made;
}

Node wait(int32_t duration, int32_t random)
{
    auto made = node<BtWait>(Fix::from_int(1));
    made->duration = duration;
    made->durationAddedRandom = random;
    return made;
}

}  // namespace

// The token decorator wraps the whole sequence, so the token covers the walk in as well as the
// blow.
Node attack(AiTokenEnum token, Fix speed, Fix weight)
{
    auto approach = node<BtMoveTowardTarget>(Fix::from_int(1));
    approach->speedFactor = speed;
    auto holder = node<BtTokenDecorator>(weight);
    holder->token = token;
    holder->set_ChildArray(Array<Node>{sequence(Fix::from_int(1), {approach, node<BtAttack>(Fix::from_int(1))})});
    return holder;
}

Node keep_distance(Fix min, Fix max, Fix weight)
{
    auto keep = node<BtKeepDistanceFromTarget>(Fix::from_int(1));
    keep->minDistance = min;
    keep->maxDistance = max;
    // 20 is the fixed part of the pause and 30 sets the random part added to it.
    return sequence(weight, {keep, wait(20, 30)});
}

Node guard(Fix weight)
{
    auto block = node<BtDoMove>(Fix::from_int(1));
    block->moveName = String(blockMoveName);
    // The block move hangs below this check, which wants the target on the same line, with 3 as
    // its reference distance.
    auto close = node<BtCheckTargetDecorator>(weight);
    close->type = BtCheckTargetDecorator::TypeEnum::sameLineClose;
    close->refXDistance = Fix::from_int(3);
    close->set_ChildArray(Array<Node>{block});
    return close;
}

Node circle(Fix weight)
{
    return node<BtMoveToOtherSideOfTarget>(weight);
}

Node flee(Fix weight)
{
    auto away = node<BtSmallMove>(Fix::from_int(1));
    away->direction = BtSmallMove::MoveDirEnum::awayFromTarget;
    // Half as fast again as the usual pace; the keep_distance that follows then holds a gap of 6
    // to 9.
    away->speedFactor = Fix(0x18000);
    away->duration = 60;
    away->canAttack = false;
    return sequence(weight, {away, keep_distance(Fix::from_int(6), Fix::from_int(9), Fix::from_int(1))});
}

Node small_step(Fix weight)
{
    return node<BtSmallMove>(weight);
}

Node random_loop(Array<Node> children)
{
    auto made = node<BtRandomSelector>(Fix::from_int(1));
    made->loop = true;
    made->set_ChildArray(std::move(children));
    return made;
}

// The comparison is greaterOrEqual, so a child given phase 1 would also run in phase 2.
Node from_phase(int32_t phase, Node child)
{
    auto made = node<BtCheckPhase>(Fix::from_int(1));
    made->comparison = utils::ComparisonEnum::greaterOrEqual;
    made->phaseId = phase;
    made->set_ChildArray(Array<Node>{std::move(child)});
    return made;
}

// Order is priority here: a branch with a condition, such as from_phase, belongs ahead of the
// fallback.
Node first_loop(Array<Node> children)
{
    auto made = node<BtSelector>(Fix::from_int(1));
    made->loop = true;
    made->set_ChildArray(std::move(children));
    return made;
}

}  // namespace enemies

// The jump and path leaves (jumping to an AI position or a screen corner,
// circling to the target's far side, passing it on a curve) are not played
// yet: each answers failed at once, so the trees holding them go on with
// their next branch as they would when the leaf cannot find a way.
#include "gameplay/characters/bt_leaf_instances.h"

using Result = BtNodeInstance::ResultEnum;

void BtJumpToInstance::internal_reset(const BtJumpTo& /*data*/) { step = 0; }

Result BtJumpToInstance::internal_update(const BtJumpTo& /*data*/) { return Result::failed; }

void BtMoveToOtherSideOfTargetInstance::internal_reset(const BtMoveToOtherSideOfTarget& /*data*/)
{
    timer = 0;
    noProgressTimer = 0;
}

Result BtMoveToOtherSideOfTargetInstance::internal_update(const BtMoveToOtherSideOfTarget& /*data*/)
{
    return Result::failed;
}

void BtAvoidTargetDiagonallyInstance::internal_reset(const BtAvoidTargetDiagonally& /*data*/) {}

Result BtAvoidTargetDiagonallyInstance::internal_update(const BtAvoidTargetDiagonally& /*data*/)
{
    return Result::failed;
}

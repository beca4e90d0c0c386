/*
 * Expands one list of behaviour-tree node kinds and their enumerations three times: to define the
 * types, to register them for reflection and to register them for proto. A kind added to the list
 * reaches all three steps; one left out gets none of them here.
 */
#include "schema/bt_node_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/ai_token_enum.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/bt_node_data.h"

// The family's non-generic record types and enumerations, listed once.
#define BT_NODE_FAMILY_TYPES \
    BtNodeData, BtWait, BtSequence, BtMoveTowardTarget, BtRandomSelector, BtMoveAwayFromTargetLine, \
    BtParallelSelector, BtAttack, BtKeepDistanceFromTarget, BtSelector, BtParallel, BtAvoidAllies, \
    BtMoveToOtherSideOfTarget, BtCheckAlliesOnTheOtherSideOfTarget, BtSmallMove, BtTokenDecorator, BtDoMove, BtGrab, \
    BtCheckForOtherCharactersDistance, BtAvoidTargetDiagonally, BtWaitFor, BtMoveInsideCamera, BtCheckTargetDecorator, \
    BtCheckPhase, BtGoPickupWeapon, BtJumpTo, BtFunctionDecorator, BtCooldownDecorator, BtParallel::TypeEnum, \
    BtSmallMove::MoveDirEnum, AiTokenEnum, BtCheckForOtherCharactersDistance::CharacterFilterEnum, \
    BtWaitFor::ConditionEnum, BtCheckTargetDecorator::TypeEnum, BtJumpTo::MethodEnum
// After the base, the node kinds stand in rising KEX_SUBCLASS number, from BtWait at 2 to
// BtCooldownDecorator at 29, with 15 unused.
KEX_DEFINE_TYPES(BT_NODE_FAMILY_TYPES)

void register_bt_node_record_types()
{
    reflection::register_types<BT_NODE_FAMILY_TYPES>();
}

void register_bt_node_proto_types()
{
    register_proto_types<BT_NODE_FAMILY_TYPES>();
}

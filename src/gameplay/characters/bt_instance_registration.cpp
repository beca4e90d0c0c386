/*
 * Feeds one type list to the type definitions, the reflection registry and the proto registry, so
 * the three cannot disagree about the family. A new instance kind has to be added to that list.
 * The template middle classes are not in it, while the abstract base, the result enumeration and
 * AiToken_s are.
 */
#include "gameplay/characters/bt_instance_registration.h"

#include "gameplay/characters/ai_token.h"
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/bt_node_instance.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The family's non-generic record types and enumerations, listed once.
#define BT_INSTANCE_FAMILY_TYPES \
    BtNodeInstance, BtNodeInstance::ResultEnum, BtWaitInstance, BtSequenceInstance, BtMoveTowardTargetInstance, \
    BtRandomSelectorInstance, BtMoveAwayFromTargetLineInstance, BtParallelSelectorInstance, BtAttackInstance, \
    BtKeepDistanceFromTargetInstance, BtSelectorInstance, BtParallelInstance, BtAvoidAlliesInstance, \
    BtMoveToOtherSideOfTargetInstance, BtCheckAlliesOnTheOtherSideOfTargetInstance, BtSmallMoveInstance, \
    BtTokenDecoratorInstance, BtDoMoveInstance, BtGrabInstance, BtCheckForOtherCharactersDistanceInstance, \
    BtAvoidTargetDiagonallyInstance, BtWaitForInstance, BtMoveInsideCameraInstance, BtCheckTargetInstance, \
    BtCheckPhaseInstance, BtGoPickupWeaponInstance, BtJumpToInstance, BtFunctionDecoratorInstance, \
    BtCooldownDecoratorInstance, AiToken_s
KEX_DEFINE_TYPES(BT_INSTANCE_FAMILY_TYPES)

void register_bt_instance_record_types()
{
    // The list expands to bare template arguments, so it must have commas between its entries and
    // none at its end.
    reflection::register_types<BT_INSTANCE_FAMILY_TYPES>();
}

void register_bt_instance_proto_types()
{
    register_proto_types<BT_INSTANCE_FAMILY_TYPES>();
}

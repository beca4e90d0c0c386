// The records of fighters, tuning, level-object definitions and behaviour
// trees as the registry and the type model hold them: each record by name,
// with its kind number and its labelled members; the behaviour-tree kinds
// complete; and every type these records reach registered and persisted.
#include "schema/bt_node_data.h"

#include "support/record_test.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row is the expected shape of one record: the name is the lookup key, kind is compared with
// subclassTag, and labels with the number of members whose displayName is not empty. The same rows
// feed all three tests, so adding a record here also puts it into the walk over reached types.
struct RecordRow {
    const char* name;
    // A kind above 0 also enters the row in the complete list of behaviour-tree kinds. The numbers
    // have a gap: they go from 14 to 16, with no row for 15.
    int32_t kind;    // kind number in the family root's message, 0 for none
    int32_t labels;  // members with an editor label
};

// Every record of these families, as the stored data names them.
const RecordRow records[] = {
    {"CharacterData", 0, 16},
    {"CharacterData+Stance_s", 0, 0},
    {"CharacterData+Phase_s", 0, 0},
    {"CharacterData+Event", 0, 0},
    {"CharacterData+AiAvoidTargetFromDepth", 0, 0},
    {"CharacterData+Hit", 0, 22},
    {"CharacterData+WallBounce_s", 0, 1},
    {"CharacterData+Move", 0, 19},
    {"CharacterData+Link", 0, 7},
    {"CharacterData+ReplaceMove_s", 0, 0},
    {"GameplayConfigData", 0, 3},
    {"ComboBonus_s", 0, 0},
    {"StoryHelp_s", 0, 0},
    {"CoopConfig_s", 0, 4},
    {"DifficultySettings", 0, 1},
    {"PickupData", 0, 2},
    {"WeaponData", 0, 0},
    {"ProjectileData", 0, 0},
    {"DamageAreaData", 0, 0},
    {"DamageWallData", 0, 0},
    {"HazardData", 0, 1},
    {"HazardData+AnimationData_s", 0, 2},
    {"DestroyableObjectData", 0, 1},
    {"BallData", 0, 0},
    {"BallData+ForceHit_s", 0, 0},
    {"ActivableData", 0, 1},
    {"BtNodeData", 0, 0},
    {"BtWait", 2, 1},
    {"BtSequence", 3, 1},
    {"BtMoveTowardTarget", 4, 3},
    {"BtRandomSelector", 5, 0},
    {"BtMoveAwayFromTargetLine", 6, 0},
    {"BtParallelSelector", 7, 0},
    {"BtAttack", 8, 0},
    {"BtKeepDistanceFromTarget", 9, 1},
    {"BtSelector", 10, 0},
    {"BtParallel", 11, 0},
    {"BtAvoidAllies", 12, 0},
    {"BtMoveToOtherSideOfTarget", 13, 1},
    {"BtCheckAlliesOnTheOtherSideOfTarget", 14, 1},
    {"BtSmallMove", 16, 2},
    {"BtTokenDecorator", 17, 0},
    {"BtDoMove", 18, 1},
    {"BtGrab", 19, 0},
    {"BtCheckForOtherCharactersDistance", 20, 0},
    {"BtAvoidTargetDiagonally", 21, 1},
    {"BtWaitFor", 22, 1},
    {"BtMoveInsideCamera", 23, 0},
    {"BtCheckTargetDecorator", 24, 0},
    {"BtCheckPhase", 25, 0},
    {"BtGoPickupWeapon", 26, 0},
    {"BtJumpTo", 27, 0},
    {"BtFunctionDecorator", 28, 0},
    {"BtCooldownDecorator", 29, 0},
};

using SchemaRegistry = RecordTest;

TEST_F(SchemaRegistry, EveryRecordIsRegisteredWithItsKindNumberAndLabels)
{
    for (const RecordRow& row : records) {
        SCOPED_TRACE(row.name);
        const Type* type = reflection::get_type_by_full_name(row.name);
        // This has to be an assertion, because the next lines dereference the type. A missing
        // record therefore ends the whole test, and the rows after it are not checked in that run.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->subclassTag, row.kind);
        // A negative key fails the row: a record must be known to the type model as well as to the
        // registry.
        EXPECT_GE(StandaloneTypeModel::GetKeyImpl(type), 0);
        int32_t labels = 0;
        for (const reflection::Member_s& member : reflection::get_member_array(type, false))
            if (!String::IsNullOrEmpty(member.memberInfo->attribute.displayName)) ++labels;
        EXPECT_EQ(labels, row.labels);
    }
}

TEST_F(SchemaRegistry, TheBehaviourTreeKindsAreExactlyTheListedOnes)
{
    // Sets of number and name pairs make the comparison independent of the order of either source,
    // and a right name under a wrong number still shows as a difference.
    std::set<std::pair<int32_t, std::string>> listed;
    for (const RecordRow& row : records)
        if (row.kind > 0) listed.emplace(row.kind, row.name);
    std::set<std::pair<int32_t, std::string>> registered;
    // The base BtNodeData has kind 0 and is not in the listed set, so the comparison also fails if
    // this array yields the base itself.
    for (const reflection::DerivedClass_s& derived : reflection::get_instantiable_derived_class_array(type_of<BtNodeData>()))
        registered.emplace(derived.type->subclassTag, derived.type->fullName.str());
    EXPECT_EQ(registered, listed);
    // A set swallows duplicates, so the size guards the table: 2 to 14 gives 13 rows, 16 to 29
    // gives 14, together 27. A row pasted twice would leave 26 rows' worth of distinct kinds if it
    // replaced another.
    EXPECT_EQ(listed.size(), 27u);
}

// The declared types below a type: members, collection elements, generic arguments.
void collect_reached(const Type* type, std::set<const Type*>& reached)
{
    // Inserting before descending is what ends the recursion when types refer back to each other:
    // the second visit finds the type present and returns. A null type, as from a failed lookup,
    // is ignored.
    if (!type || !reached.insert(type).second) return;
    if (type->elementType) collect_reached(type->elementType, reached);
    for (const Type* argument : type->genericArguments) collect_reached(argument, reached);
    if (type->kind == TypeKind::Struct || type->kind == TypeKind::Class)
        for (const reflection::Member_s& member : reflection::get_member_array(type, false))
            collect_reached(member.Type(), reached);
}

TEST_F(SchemaRegistry, EveryTypeTheRecordsReachIsRegisteredAndPersisted)
{
    std::set<const Type*> reached;
    // One set serves all rows, so a type shared by several records is walked once.
    for (const RecordRow& row : records) collect_reached(reflection::get_type_by_full_name(row.name), reached);
    // The array is kept in a variable so that begin and end below come from the same object.
    const Array<const Type*> all = reflection::get_all_types_array();
    const std::set<const Type*> registered(all.begin(), all.end());
    for (const Type* type : reached) {
        const bool record = type->kind == TypeKind::Struct || type->kind == TypeKind::Class;
        // Collections and primitives are passed over here, but what they hold was already
        // collected through elementType and genericArguments.
        if (!record && type->kind != TypeKind::Enum) continue;
        SCOPED_TRACE(type->fullName.str());
        EXPECT_GE(StandaloneTypeModel::GetKeyImpl(type), 0);
        // An instantiated generic type needs a key in the type model but is not expected in the
        // list of all types.
        if (type->genericArguments.empty()) {
            EXPECT_EQ(registered.count(type), 1u);
        }
    }
}

}  // namespace

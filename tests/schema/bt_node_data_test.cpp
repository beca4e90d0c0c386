// The stored form of behaviour trees: the abstract node, its 27 kinds, whole
// trees nested in one message, and the failures of malformed trees.
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/bt_node_data.h"
#include "schema/commands/flow_commands.h"

#include "support/record_test.h"
#include "support/thrown_message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using test_support::message_of;

namespace {

using Node = std::shared_ptr<BtNodeData>;
using Children = Array<Node>;

// Both helpers go through the base Node pointer, so the writer has to find the concrete kind at
// run time and the reader has to choose it from the bytes.
class BehaviourTrees : public RecordTest {
protected:
    static Node read(const std::string& bytes) { return proto_read<Node>(bytes); }
    static std::string write(const Node& node) { return proto_write(node); }
};

// A node type that no kind number names.
class UnlistedNode : public BtNodeData {};

// Emits seven bits at a time, lowest first, and sets 0x80 while more follow: 300 becomes AC 02.
// Zero skips the loop and still yields one byte.
std::string varint(uint32_t value)
{
    std::string bytes;
    for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
    bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The key packs the field number above wire type 2, so field 10 gives 10 << 3 | 2 = 0x52. The
// length goes through varint because nested bodies soon pass 127 bytes.
std::string length_delimited(int32_t field, const std::string& body)
{
    return varint(static_cast<uint32_t>(field) << 3 | 2) + varint(static_cast<uint32_t>(body.size())) + body;
}

TEST_F(BehaviourTrees, EveryKindComesBackFromItsBytesNewAndFilled)
{
    // The list is kept by hand; a kind left out of it is not covered by the loop below.
    const std::vector<const Type*> kinds = {
        type_of<BtWait>(), type_of<BtSequence>(), type_of<BtMoveTowardTarget>(), type_of<BtRandomSelector>(),
        type_of<BtMoveAwayFromTargetLine>(), type_of<BtParallelSelector>(), type_of<BtAttack>(),
        type_of<BtKeepDistanceFromTarget>(), type_of<BtSelector>(), type_of<BtParallel>(), type_of<BtAvoidAllies>(),
        type_of<BtMoveToOtherSideOfTarget>(), type_of<BtCheckAlliesOnTheOtherSideOfTarget>(), type_of<BtSmallMove>(),
        type_of<BtTokenDecorator>(), type_of<BtDoMove>(), type_of<BtGrab>(), type_of<BtCheckForOtherCharactersDistance>(),
        type_of<BtAvoidTargetDiagonally>(), type_of<BtWaitFor>(), type_of<BtMoveInsideCamera>(),
        type_of<BtCheckTargetDecorator>(), type_of<BtCheckPhase>(), type_of<BtGoPickupWeapon>(), type_of<BtJumpTo>(),
        type_of<BtFunctionDecorator>(), type_of<BtCooldownDecorator>()};
    for (const Type* kind : kinds) {
        expect_default_and_filled_round_trip(kind);
        // Read through the root, a node comes back as its own kind.
        EXPECT_EQ(read_back(written(reflection::create_instance(kind)), type_of<BtNodeData>()).type(), kind);
    }
}

TEST_F(BehaviourTrees, AKindPartComesFirstThenWeightAndName)
{
    // 42 00 is an empty part in field 8, which stands for BtAttack. A2 06 is the key of field 100,
    // whose four bytes hold field 1 = 4 << 14 = 65536, the raw form of weight 1.0.
    const std::string attack = proto_bytes({0x42, 0x00, 0xA2, 0x06, 0x04, 0x08, 0x80, 0x80, 0x04});
    EXPECT_EQ(write(std::make_shared<BtAttack>()), attack);
    EXPECT_NE(std::dynamic_pointer_cast<BtAttack>(read(attack)), nullptr);

    auto named = std::make_shared<BtAttack>();
    named->name = "strike";
    // Field 102 (key B2 06) appears once the name is set; the unnamed attack above ends with its
    // weight.
    EXPECT_EQ(write(named), attack + proto_bytes({0xB2, 0x06, 0x06, 's', 't', 'r', 'i', 'k', 'e'}));

    // Empty kind parts give the kinds' initial values.
    const auto wait = std::dynamic_pointer_cast<BtWait>(read(proto_bytes({0x12, 0x00})));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->duration, 60);
    EXPECT_EQ(wait->durationAddedRandom, 60);
    EXPECT_EQ(wait->weight, Fix::from_int(1));
    const auto toward = std::dynamic_pointer_cast<BtMoveTowardTarget>(read(proto_bytes({0x22, 0x00})));
    ASSERT_NE(toward, nullptr);
    EXPECT_EQ(toward->overrideDistanceToTarget, Fix::from_int(-1));
    // Raw 655 out of 65536 is just under 0.01.
    EXPECT_EQ(toward->tolerance, (FixVec2{Fix(655), Fix(655)}));
}

// The kind part decides which class to construct, so it must come before the members shared by the
// kinds. With no kind known yet, the reader is left with BtNodeData itself, which it cannot
// create.
TEST_F(BehaviourTrees, ANodeWithoutItsKindFirstCannotBeMade)
{
    const std::string noKind = "No parameterless constructor found for BtNodeData";
    // The same two parts as the valid attack above, with the weight moved ahead of the kind.
    EXPECT_EQ(message_of([] { read(proto_bytes({0xA2, 0x06, 0x04, 0x08, 0x80, 0x80, 0x04, 0x42, 0x00})); }), noKind);
    EXPECT_EQ(message_of([] { read(""); }), noKind);
    EXPECT_EQ(message_of([] { read(proto_bytes({0xB2, 0x06, 0x01, 'x'})); }), noKind);
    EXPECT_EQ(message_of([] { read(proto_bytes({0x08, 0x01, 0x42, 0x00})); }), noKind);  // an unknown field first
    // A child message without its kind fails the whole tree.
    EXPECT_EQ(message_of([] { read(proto_bytes({0x1A, 0x05, 0x0A, 0x03, 0xA8, 0x06, 0x00})); }), noKind);

    // A second kind makes a node of that kind, keeping the base members read so far.
    const Node changed = read(proto_bytes({0x12, 0x02, 0x08, 0x05, 0xA2, 0x06, 0x04, 0x08, 0x80, 0x80, 0x08, 0x42, 0x00}));
    // Field 2 first makes a BtWait, field 100 sets its weight to 8 << 14 = 131072, or 2.0, and
    // field 8 then swaps in a BtAttack. The weight must survive the swap.
    ASSERT_NE(std::dynamic_pointer_cast<BtAttack>(changed), nullptr);
    EXPECT_EQ(changed->weight, Fix::from_int(2));
}

TEST_F(BehaviourTrees, OnlyKindsAreWritten)
{
    auto sequence = std::make_shared<BtSequence>();
    // The sequence itself is a listed kind, so the failure comes from its child.
    sequence->set_ChildArray(Children{std::make_shared<UnlistedNode>()});
    // rfind with position 0 tests for a prefix, leaving the rest of the message free to vary.
    EXPECT_EQ(message_of([&] { write(sequence); }).rfind("Unexpected sub-type: ", 0), 0u);
}

TEST_F(BehaviourTrees, ChildrenAreWholeNodesInOrderAndNullsAreSkipped)
{
    auto sequence = std::make_shared<BtSequence>();
    auto first = std::make_shared<BtDoMove>();
    first->moveName = "uppercut";
    auto second = std::make_shared<BtWait>();
    second->duration = 5;
    // The null sits in the middle so that a gap would show: the wait has to move from index 2 to
    // index 1.
    sequence->set_ChildArray(Children{first, nullptr, second});
    const auto back = std::dynamic_pointer_cast<BtSequence>(read(write(sequence)));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->ChildArray().Length(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<BtDoMove>(back->ChildArray()[0])->moveName, "uppercut");
    EXPECT_EQ(std::dynamic_pointer_cast<BtWait>(back->ChildArray()[1])->duration, 5);

    // A missing or empty child list writes no field 1 and reads back missing.
    auto selector = std::make_shared<BtSelector>();
    // 52 02 10 00 is field 10 holding just field 2 = 0. A child list would put its 0A key ahead of
    // the 10, and cutting at four bytes leaves out the weight that follows.
    EXPECT_EQ(write(selector).substr(0, 4), proto_bytes({0x52, 0x02, 0x10, 0x00}));
    selector->set_ChildArray(Children(0));
    EXPECT_EQ(write(selector).substr(0, 4), proto_bytes({0x52, 0x02, 0x10, 0x00}));
    const auto missing = std::dynamic_pointer_cast<BtSelector>(read(proto_bytes({0x52, 0x00})));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->ChildArray().is_null());
}

TEST_F(BehaviourTrees, TenDecoratorLevelsComeBackEqual)
{
    // Each maker hands back one object in two ways: through node, for its weight and for linking
    // it to its parent, and as the return value, for set_ChildArray.
    const std::vector<std::function<std::shared_ptr<BtNodeDataChildren>(Node&)>> decorators = {
        [](Node& node) { auto d = std::make_shared<BtTokenDecorator>(); d->token = AiTokenEnum::count; node = d; return d; },
        [](Node& node) { auto d = std::make_shared<BtCheckTargetDecorator>(); d->checkContinuously = true; node = d; return d; },
        [](Node& node) { auto d = std::make_shared<BtCheckPhase>(); d->phaseId = 2; node = d; return d; },
        [](Node& node) { auto d = std::make_shared<BtFunctionDecorator>(); node = d; return d; },
        [](Node& node) { auto d = std::make_shared<BtCooldownDecorator>(); d->cooldownDuration = 7; node = d; return d; },
    };
    Node root;
    std::shared_ptr<BtNodeDataChildren> parent;
    // Ten levels over five makers use each decorator twice. Weight 0 at the root also checks that
    // a zero is stored, since a missing weight would read back as 1.0.
    for (int32_t level = 0; level < 10; ++level) {
        Node node;
        auto holder = decorators[level % decorators.size()](node);
        node->weight = Fix::from_int(level);
        if (parent) parent->set_ChildArray(Children{node});
        else root = node;
        parent = holder;
    }
    // After the loop, parent is the decorator of level 9; the attack under it ends the chain.
    parent->set_ChildArray(Children{std::make_shared<BtAttack>()});
    const Node back = read(write(root));
    EXPECT_TRUE(reflection::deep_equals(root, back));
    Node walk = back;
    for (int32_t level = 0; level < 10; ++level) {
        EXPECT_EQ(walk->weight, Fix::from_int(level));
        // The reference form of dynamic_cast throws if a level came back as a node without
        // children, where the pointer form would give a null to follow.
        walk = dynamic_cast<IBtNodeDataChildren&>(*walk).ChildArray()[0];
    }
    EXPECT_NE(std::dynamic_pointer_cast<BtAttack>(walk), nullptr);
}

TEST_F(BehaviourTrees, ValidIndicesReadFromSingleOrPackedFields)
{
    // DA 01 is the key of field 27, BtJumpTo. Inside it, 40 is field 8 as separate varints, while
    // 42 03 is the same field as one run of three bytes; both must give three indices.
    const auto single = read(proto_bytes({0xDA, 0x01, 0x06, 0x40, 0x01, 0x40, 0x02, 0x40, 0x03}));
    const auto packed = read(proto_bytes({0xDA, 0x01, 0x05, 0x42, 0x03, 0x01, 0x02, 0x03}));
    EXPECT_TRUE(reflection::deep_equals(single, packed));
    EXPECT_EQ(std::dynamic_pointer_cast<BtJumpTo>(packed)->validIndexArray.Length(), 3);
}

TEST_F(BehaviourTrees, ATreeHoldingItsAncestorFailsWhenWritten)
{
    auto top = std::make_shared<BtSelector>();
    auto middle = std::make_shared<BtSequence>();
    top->set_ChildArray(Children{middle});
    middle->set_ChildArray(Children{std::make_shared<BtWait>(), top});
    EXPECT_EQ(message_of([&] { write(top); }).rfind("Possible recursion detected (offset: ", 0), 0u);
    // top and middle own each other through shared pointers, so the link is cut by hand or neither
    // would be freed.
    middle->set_ChildArray(Children());
}

TEST_F(BehaviourTrees, AStoredTreeTooDeepStopsAtTheNestingLimit)
{
    std::string node = proto_bytes({0x42, 0x00});
    // Builds from the inside out. Each turn adds two sub-messages, the selector part in field 10
    // and the child in field 1, so 300 turns nest about 600 deep, well past 256.
    for (int32_t level = 0; level < 300; ++level) node = length_delimited(10, length_delimited(1, node));
    EXPECT_EQ(message_of<FormatException>([&] { read(node); }).rfind("Sub-messages nested deeper than 256 levels", 0), 0u);
}

}  // namespace

TEST_F(BehaviourTrees, TheEditorNamesWhatANodeChecksOrPerforms)
{
    BtDoMove punch;
    punch.moveName = String("Punch");
    EXPECT_EQ(punch.Name(), String("do Punch"));
    // An unset move name gives a fixed text, not "do " with nothing after it.
    EXPECT_EQ(BtDoMove().Name(), String("null do move"));
    BtCheckPhase phase;
    phase.comparison = utils::ComparisonEnum::greater;
    phase.phaseId = 2;
    EXPECT_EQ(phase.Name(), String("check phase greater 2"));
    EXPECT_EQ(BtCheckTargetDecorator().Name(), String("check back"));
    BtFunctionDecorator counted;
    EXPECT_EQ(counted.Name(), String("null function decorator"));
    // The expected text has the command's short name, without the enclosing FunctionData.
    counted.function = std::make_shared<FunctionData::count_ennemies>();
    EXPECT_EQ(counted.Name(), String("check count_ennemies"));
}

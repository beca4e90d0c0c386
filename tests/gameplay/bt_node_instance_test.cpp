// The stored form of behaviour-tree instances: the abstract instance, its 27
// kinds paired with the data kinds by number, whole instance trees, results.
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/bt_node_instance.h"

#include "persistence/proto_reader.h"
#include "support/record_test.h"
#include "support/thrown_message.h"

#include <map>
#include <memory>
#include <string>

using test_support::message_of;

namespace {

using Instance = std::shared_ptr<BtNodeInstance>;
using Children = Array<Instance>;
using Result = BtNodeInstance::ResultEnum;

// Both helpers go through the pointer to the abstract base, so the bytes have to carry the kind.
// Calling them with a concrete type would not test how the kind is found again.
class BehaviourTreeInstances : public RecordTest {
protected:
    static Instance read(const std::string& bytes) { return proto_read<Instance>(bytes); }
    static std::string write(const Instance& instance) { return proto_write(instance); }
};

// An instance type that no kind number names.
class UnlistedInstance : public BtNodeInstance {
public:
    // Overrides the pure update just so that the class can be created; the test that uses it needs
    // nothing but its unknown type.
    ResultEnum update(const BtNodeData& /*data*/) override { return ResultEnum::failed; }
};

TEST_F(BehaviourTreeInstances, EveryKindPairsWithTheDataKindOfItsNumberAndComesBackFromItsBytes)
{
    // Both maps are keyed by the kind number, so the later comparison does not depend on the order
    // in which reflection lists the types.
    std::map<int32_t, std::string> dataKinds;
    for (const reflection::DerivedClass_s& data : reflection::get_instantiable_derived_class_array(type_of<BtNodeData>()))
        dataKinds[data.type->subclassTag] = data.type->fullName.str();
    std::map<int32_t, std::string> instanceKinds;
    for (const reflection::DerivedClass_s& instance :
         reflection::get_instantiable_derived_class_array(type_of<BtNodeInstance>())) {
        instanceKinds[instance.type->subclassTag] = instance.type->fullName.str();
        expect_default_and_filled_round_trip(instance.type);
        // Written from the concrete type but read back as the abstract one: the bytes alone have
        // to lead to the right kind.
        EXPECT_EQ(read_back(written(reflection::create_instance(instance.type)), type_of<BtNodeInstance>()).type(),
                  instance.type);
    }
    // Counted before the loop below, whose operator[] would add an empty name for a missing
    // number. Such an empty name then fails the comparison, so a data kind without an instance
    // kind is caught.
    ASSERT_EQ(instanceKinds.size(), 27u);
    for (const auto& [number, dataName] : dataKinds) {
        SCOPED_TRACE(number);
        const std::string expected =
            dataName == "BtCheckTargetDecorator" ? std::string("BtCheckTargetInstance") : dataName + "Instance";
        EXPECT_EQ(instanceKinds[number], expected);
    }
}

TEST_F(BehaviourTreeInstances, TheKindPartComesFirstAndTheBaseMemberAfterIt)
{
    // Even with nothing set, both the empty kind part and the zero base member are written;
    // defaults are not left out.
    EXPECT_EQ(write(std::make_shared<BtWaitForInstance>()), proto_bytes({0xB2, 0x01, 0x00, 0x08, 0x00}));

    auto sequence = std::make_shared<BtSequenceInstance>();
    // The null in the middle is not written, so three entries come back as two and the attack
    // moves from index 2 to index 1.
    sequence->set_ChildArray(Children{std::make_shared<BtWaitInstance>(), nullptr, std::make_shared<BtAttackInstance>()});
    sequence->childIndex = 1;
    sequence->collidingFrames = 4;
    // Kind 3: two children (each a whole instance), then childIndex; collidingFrames outside.
    EXPECT_EQ(write(sequence), proto_bytes({0x1A, 0x18,                                      //
                                            0x0A, 0x06, 0x12, 0x02, 0x08, 0x00, 0x08, 0x00,  //
                                            0x0A, 0x0C, 0x42, 0x08, 0x08, 0x00, 0x10, 0x00, 0x18, 0x00, 0x20, 0x00, 0x08, 0x00,
                                            0x10, 0x01, 0x08, 0x04}));
    const auto back = std::dynamic_pointer_cast<BtSequenceInstance>(read(write(sequence)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ChildArray().Length(), 2);
    EXPECT_EQ(back->collidingFrames, 4);
}

TEST_F(BehaviourTreeInstances, ChildResultsReadFromSingleOrPackedFields)
{
    auto parallel = std::make_shared<BtParallelInstance>();
    // Written as one field per result; the packed form further down is accepted when reading and
    // must give an equal array.
    parallel->childResultArray = Array<Result>{Result::running, Result::failed};
    const std::string bytes = write(parallel);
    EXPECT_EQ(bytes.substr(0, 6), proto_bytes({0x5A, 0x04, 0x10, 0x01, 0x10, 0x03}));
    EXPECT_TRUE(reflection::deep_equals(read(bytes), Instance(parallel)));
    const auto packed = std::dynamic_pointer_cast<BtParallelInstance>(read(proto_bytes({0x5A, 0x04, 0x12, 0x02, 0x01, 0x03})));
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(reflection::deep_equals(packed->childResultArray, parallel->childResultArray));

    // Results past `failed` are refused both ways.
    EXPECT_EQ(message_of([] { read(proto_bytes({0x5A, 0x02, 0x10, 0x04})); }),
              "No BtNodeInstance+ResultEnum enum is mapped to the wire-value 4");
    // The cast makes a value one past failed, which the enum's mapping does not know. Writing has
    // to throw and not store a number that reading would refuse.
    parallel->childResultArray = Array<Result>{static_cast<Result>(4)};
    // A result of 0 from rfind with start 0 means the message begins with this text; what follows
    // it is left open.
    EXPECT_EQ(message_of([&] { write(parallel); }).rfind("No wire-value is mapped to the enum BtNodeInstance+ResultEnum.4", 0),
              0u);

    // On its own, through the dispatch: field 1.
    EXPECT_EQ(written(box(Result::failed)), proto_bytes({0x08, 0x03}));
    const std::string standalone = proto_bytes({0x08, 0x03});
    ProtoReader reader(proto_span(standalone));
    // The header is taken off first, so the deserialiser starts at the value; on its own a result
    // sits in field 1.
    ASSERT_EQ(reader.read_field_header(), 1);
    EXPECT_EQ(unbox<Result>(StandaloneTypeModel::Deserialize(StandaloneTypeModel::GetKeyImpl(type_of<Result>()), {}, reader)),
              Result::failed);
}

TEST_F(BehaviourTreeInstances, TheDeckReadsFromSingleOrPackedFields)
{
    // Three single entries against one packed field with the same three values; both must fill the
    // deck in the same order.
    const Instance single = read(proto_bytes({0x2A, 0x06, 0x18, 0x01, 0x18, 0x00, 0x18, 0x01}));
    const Instance packed = read(proto_bytes({0x2A, 0x05, 0x1A, 0x03, 0x01, 0x00, 0x01}));
    EXPECT_TRUE(reflection::deep_equals(single, packed));
    EXPECT_EQ(std::dynamic_pointer_cast<BtRandomSelectorInstance>(packed)->deckArray.Length(), 3);
}

TEST_F(BehaviourTreeInstances, AnInstanceWithoutItsKindOrOfNoKindFails)
{
    const std::string noKind = "No parameterless constructor found for BtNodeInstance";
    // Without a kind part the reader would have to create the abstract base, which it cannot, so
    // empty input throws instead of giving null.
    EXPECT_EQ(message_of([] { read(""); }), noKind);
    // Here the kind part is present but comes after the base member. The instance has to exist
    // before a member can be stored in it, so the order of the parts is a rule of the format.
    EXPECT_EQ(message_of([] { read(proto_bytes({0x08, 0x02, 0xB2, 0x01, 0x00})); }), noKind);
    auto selector = std::make_shared<BtSelectorInstance>();
    // The unknown type sits in a child, which shows that the check reaches down the tree and not
    // just its root.
    selector->set_ChildArray(Children{std::make_shared<UnlistedInstance>()});
    EXPECT_EQ(message_of([&] { write(selector); }).rfind("Unexpected sub-type: ", 0), 0u);
}

}  // namespace

#include "gameplay/ai/bt_trees.h"

#include "core/utils_log.h"
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "persistence/type_of.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace bt_trees {

namespace {

using Maker = std::shared_ptr<BtNodeInstance> (*)();
constexpr int32_t kindNumberLimit = 64;
using Factory = std::array<Maker, kindNumberLimit>;

template <class TInstance>
std::shared_ptr<BtNodeInstance> make() { return std::make_shared<TInstance>(); }

// The instance kinds, filed under the number of their data kind.
template <class... TInstance>
Factory factory_of()
{
    Factory factory{};
    const auto file = [&factory](int32_t number, Maker maker) {
        if (number > 0 && number < kindNumberLimit) factory[static_cast<size_t>(number)] = maker;
    };
    (file(type_of<typename TInstance::DataKind>()->subclassTag, &make<TInstance>), ...);
    return factory;
}

const Factory& factory()
{
    static const Factory instance = factory_of<
        BtWaitInstance, BtSequenceInstance, BtMoveTowardTargetInstance, BtRandomSelectorInstance,
        BtMoveAwayFromTargetLineInstance, BtParallelSelectorInstance, BtAttackInstance,
        BtKeepDistanceFromTargetInstance, BtSelectorInstance, BtParallelInstance, BtAvoidAlliesInstance,
        BtMoveToOtherSideOfTargetInstance, BtCheckAlliesOnTheOtherSideOfTargetInstance, BtSmallMoveInstance,
        BtTokenDecoratorInstance, BtDoMoveInstance, BtGrabInstance, BtCheckForOtherCharactersDistanceInstance,
        BtAvoidTargetDiagonallyInstance, BtWaitForInstance, BtMoveInsideCameraInstance, BtCheckTargetInstance,
        BtCheckPhaseInstance, BtGoPickupWeaponInstance, BtJumpToInstance, BtFunctionDecoratorInstance,
        BtCooldownDecoratorInstance>();
    return instance;
}

// The node's children interface (a cross-cast), or none. dynamic_cast walks
// the class hierarchy for it, and the permanent update asked it twice for
// every node of every tree each step (3,700 instructions a step on the
// sample's first stage). Where the interface lies in an object depends on its
// dynamic type alone: each thread keeps the answer by type, in a table
// indexed by the type's address (a type meeting another's slot takes it over,
// its answer found again by the cast).
template <class To, class From>
To* children_of(From& node)
{
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool present = false;
    };
    constexpr size_t slots = 64;
    thread_local std::array<Known, slots> known{};
    const std::type_info* type = &typeid(node);
    const auto* start = reinterpret_cast<const char*>(&node);
    Known& entry = known[(reinterpret_cast<uintptr_t>(type) >> 4) % slots];
    if (entry.type != type) {
        To* found = dynamic_cast<To*>(&node);
        entry = {type, found ? reinterpret_cast<const char*>(found) - start : 0, found != nullptr};
        return found;
    }
    return entry.present ? reinterpret_cast<To*>(const_cast<char*>(start + entry.offset)) : nullptr;
}

struct MissingKind {
    String kind;
};

std::shared_ptr<BtNodeInstance> build(const BtNodeData& data)
{
    std::shared_ptr<BtNodeInstance> instance = new_instance(data);
    if (!instance) throw MissingKind{type_build::runtime_type<BtNodeData>(data)->fullName};
    const auto* dataChildren = dynamic_cast<const IBtNodeDataChildren*>(&data);
    auto* instanceChildren = dynamic_cast<IBtNodeInstanceChildren*>(instance.get());
    if (dataChildren && instanceChildren) {
        const Array<std::shared_ptr<BtNodeData>> children = dataChildren->ChildArray();
        if (!children.is_null() && children.Length() > 0) {
            Array<std::shared_ptr<BtNodeInstance>> built(children.Length());
            for (int32_t i = 0; i < children.Length(); ++i)
                if (children[i]) built[i] = build(*children[i]);
            instanceChildren->set_ChildArray(std::move(built));
        }
    }
    instance->reset(data);
    instance->permanent_init(data);
    return instance;
}

}  // namespace

std::shared_ptr<BtNodeInstance> new_instance(const BtNodeData& data)
{
    const int32_t number = type_build::runtime_type<BtNodeData>(data)->subclassTag;
    if (number <= 0 || number >= kindNumberLimit) return nullptr;
    const Maker maker = factory()[static_cast<size_t>(number)];
    return maker ? maker() : nullptr;
}

std::shared_ptr<BtNodeInstance> create_full_instance(const BtNodeData& data)
{
    try {
        return build(data);
    } catch (const MissingKind& missing) {
        utils::data_error("BtNodeData.create_full_instance." + std::string(data.name.view_or_empty()),
                          "no instance kind for " + std::string(missing.kind.view_or_empty()));
        return nullptr;
    }
}

void permanent_update_node_and_children(const BtNodeData& data, BtNodeInstance& instance)
{
    instance.permanent_update(data);
    const auto* dataChildren = children_of<const IBtNodeDataChildren>(data);
    const auto* instanceChildren = children_of<const IBtNodeInstanceChildren>(instance);
    if (!dataChildren || !instanceChildren) return;
    const Array<std::shared_ptr<BtNodeData>> children = dataChildren->ChildArray();
    const Array<std::shared_ptr<BtNodeInstance>>& instances = instanceChildren->ChildArray();
    if (children.is_null() || instances.is_null()) return;
    const int32_t count = children.Length() < instances.Length() ? children.Length() : instances.Length();
    for (int32_t i = 0; i < count; ++i)
        if (children[i] && instances[i]) permanent_update_node_and_children(*children[i], *instances[i]);
}

BtNodeInstance::ResultEnum update_root(const BtNodeData& data, BtNodeInstance& instance)
{
    permanent_update_node_and_children(data, instance);
    return instance.update(data);
}

}  // namespace bt_trees

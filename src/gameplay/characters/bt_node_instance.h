#pragma once
// BtNodeInstance: the run-time state of one behaviour-tree node while an
// enemy runs its tree. The instance tree has the shape of the data tree
// (schema/bt_node_data.h) and holds no link to its data nodes or parents;
// each of the 27 data kinds has the instance kind of the same number
// (gameplay/characters/bt_leaf_instances.h, bt_composite_instances.h). The
// instances reach a file only inside the game state of a game dump.
//
// Each kind derives from a middle class named after its data kind and
// itself, BtNodeInstanceBase<TData, TInstance>, or, for the ten kinds with
// children, BtNodeInstanceBaseWithChildren<TData, TInstance>, which keeps the
// children's instances behind IBtNodeInstanceChildren. The middles add
// nothing to the stored form: ChildArray is field 1 of each such kind's part.
//
// Every node answers its update with a result; a node that finishes
// (succeeded or failed) is reset at once, so it starts fresh when entered
// again, and resetting a node resets its whole subtree. An instance is
// updated with the data node it was built from; given another kind of data
// (a game dump read against changed trees) it fails and changes nothing.
// The steering and query operations act on the facade's acting character,
// the AI's own character during its update (ai_steering.cpp).
//
// Owned by one AI controller and changed only by the simulation's step, on
// the thread stepping its game.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/record.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"

#include <cstdint>
#include <memory>
#include <utility>

class AiCharacterController;
class Character;
class DifficultySettings;

class BtNodeInstance {
public:
    // The result of a node's update.
    enum class ResultEnum : int32_t {
        inactive = 0,
        running = 1,
        succeeded = 2,
        failed = 3,
    };

    // One node of a tree: the data and its instance (a null pair when the data is missing).
    struct BtNode_s {
        const BtNodeData* data = nullptr;
        BtNodeInstance* instance = nullptr;
        bool IsNull() const { return data == nullptr || instance == nullptr; }
        void reset() const { instance->reset(*data); }
        ResultEnum update() const { return instance->update(*data); }
    };

    virtual ~BtNodeInstance() = 0;

    virtual void reset(const BtNodeData& data) { (void)data; collidingFrames = 0; }
    virtual ResultEnum update(const BtNodeData& data) = 0;
    virtual void permanent_init(const BtNodeData& /*data*/) {}
    virtual void permanent_update(const BtNodeData& /*data*/) {}

    // --- Queries of every node (the acting character's) ---
    static ::Character& Character();
    static AiCharacterController& Controller();
    static ::Character* TargetCharacter();
    static Fix Direction();
    static Fix DirectionTowardTarget();
    // The game's difficulty for an enemy, the allies' settings for a team-0 character.
    static const ::DifficultySettings& DifficultySettings();
    static bool Is3pOr4pExceptions();
    static Fix SmallMoveSpeedMultiplier();
    // The first valid move of the AI's order, or none.
    static const CharacterData::Move* get_selected_move();

    // --- Steering (ai_steering.cpp) ---
    static bool look_at_target();
    static void walk(FixVec2 direction, Fix factor = Fix::One);
    static bool walk_to(FixVec2 destination, FixVec2 tolerance, Fix speedFactor = Fix::One, Fix xFactor = Fix::One,
                        Fix yFactor = Fix::One);
    static Fix get_x_position_for_separating_distance(Fix distance);
    bool is_blocked_by_collision(FixVec2 destination);
    bool avoid_target_from_depth();
    static bool avoid_being_outside_of_the_arena();
    static void update_move(::Character* target);

    int32_t collidingFrames = 0;
};
inline BtNodeInstance::~BtNodeInstance() = default;
KEX_ENUM(BtNodeInstance::ResultEnum, inactive, running, succeeded, failed)
KEX_CLASS(BtNodeInstance,
    KEX_FIELD(1, collidingFrames),
    KEX_PROTO_ROOT)

// The two operations every node kind implements for its data kind.
#define BT_NODE_OPERATIONS(TData)                                      \
    ResultEnum internal_update(const TData& data) override;            \
    void internal_reset(const TData& data) override;

// The instances of a composite's or decorator's children, in the data tree's
// order. Given by reference: the record walks (copy, equality, hash) read the
// handle where it lies, with no count to raise and lower.
class IBtNodeInstanceChildren {
public:
    virtual ~IBtNodeInstanceChildren() = default;
    virtual const Array<std::shared_ptr<BtNodeInstance>>& ChildArray() const = 0;
    virtual void set_ChildArray(Array<std::shared_ptr<BtNodeInstance>> value) = 0;
};

// The instance of the data kind TData; TInstance is the kind itself.
template <class TData, class TInstance>
class BtNodeInstanceBase : public BtNodeInstance {
public:
    using DataKind = TData;

    ResultEnum update(const BtNodeData& data) final
    {
        const auto* own = dynamic_cast<const TData*>(&data);
        if (!own) return ResultEnum::failed;
        const ResultEnum result = internal_update(*own);
        if (result != ResultEnum::running) reset(data);
        return result;
    }
    void reset(const BtNodeData& data) override
    {
        BtNodeInstance::reset(data);
        if (const auto* own = dynamic_cast<const TData*>(&data)) internal_reset(*own);
    }
    virtual ResultEnum internal_update(const TData& data) = 0;
    virtual void internal_reset(const TData& data) = 0;
};

// The same, with the plain storage behind ChildArray.
template <class TData, class TInstance>
class BtNodeInstanceBaseWithChildren : public BtNodeInstanceBase<TData, TInstance>, public IBtNodeInstanceChildren {
public:
    using BtNode_s = BtNodeInstance::BtNode_s;
    using ResultEnum = BtNodeInstance::ResultEnum;

    const Array<std::shared_ptr<BtNodeInstance>>& ChildArray() const final { return _childArray; }
    void set_ChildArray(Array<std::shared_ptr<BtNodeInstance>> value) final { _childArray = std::move(value); }
    int32_t ChildCount() const { return _childArray.is_null() ? 0 : _childArray.Length(); }

    // Child i (clamped) of the data and of this instance; the null pair when
    // the data has no children or either side misses it.
    BtNode_s get_child(const TData& data, int32_t i) const
    {
        const Array<std::shared_ptr<BtNodeData>> children = data.ChildArray();
        if (children.is_null() || children.Length() == 0) return {};
        const int32_t index = i < 0 ? 0 : (i >= children.Length() ? children.Length() - 1 : i);
        if (index >= ChildCount()) return {};
        return {children[index].get(), _childArray[index].get()};
    }
    int32_t data_child_count(const TData& data) const
    {
        const Array<std::shared_ptr<BtNodeData>> children = data.ChildArray();
        return children.is_null() ? 0 : children.Length();
    }
    // A decorator's one child: failed when it is missing.
    ResultEnum decorator_update_child(const TData& data) const
    {
        const BtNode_s child = get_child(data, 0);
        return child.IsNull() ? ResultEnum::failed : child.update();
    }
    void reset(const BtNodeData& data) override
    {
        BtNodeInstanceBase<TData, TInstance>::reset(data);
        const auto* own = dynamic_cast<const TData*>(&data);
        if (!own) return;
        const int32_t count = data_child_count(*own);
        for (int32_t i = 0; i < count; ++i)
            if (const BtNode_s child = get_child(*own, i); !child.IsNull()) child.reset();
    }

private:
    Array<std::shared_ptr<BtNodeInstance>> _childArray;
};

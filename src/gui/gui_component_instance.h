#pragma once
// GuiComponentInstance: the run-time side of one GuiComponentData of a node,
// made once when the node's tree is built (gui/gui_component_factory.h) and
// bound again to its record and node on every update (`bind`). The node
// traversal calls the hooks: update, after_container_children_update (only
// containers, after their whole subtree), and predraw, draw and postdraw
// around the node's own drawing, each reading the node's context, which it cannot change.
//
// GuiComponentInstanceBase<T> (T the data kind) keeps the record typed and
// dispatches to five typed hooks that do nothing unless a kind overrides
// them: update and after-children only with a record, the drawing hooks
// always (with none when there is no record). Binding a record of another
// kind raises InvalidCastException, never a wrong cast.
//
// Persisted form: the root of the component instance kinds (kind parts at
// their data kinds' numbers, gui/gui_component_instances.h); a message
// without its kind part first fails with "No parameterless constructor found
// for GuiComponentInstance". `_data` and `_parent` are run-time state.
//
// Main thread only; binding the same record again allocates nothing.

#include "core/array.h"
#include "core/exact_cast.h"
#include "core/exceptions.h"
#include "core/record.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_tree_shape.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/sprite_data.h"

#include <memory>
#include <optional>
#include <typeinfo>

class GuiComponentInstance {
public:
    using DrawingContext_s = GuiNodeInstance::DrawingContext_s;
    using NodeArray = Array<std::shared_ptr<GuiNodeInstance>>;

    virtual ~GuiComponentInstance() = 0;

    // The node that runs the component; it owns the component, not the reverse.
    GuiNodeInstance* _parent = nullptr;
    // A component made or dropped changes the dynamic children its node shows.
    gui_tree_shape::Mark _shapeMark;

    virtual void update() {}
    virtual void after_container_children_update() {}
    virtual void predraw(const DrawingContext_s& /*context*/) {}
    virtual void draw(const DrawingContext_s& /*context*/) {}
    virtual void postdraw(const DrawingContext_s& /*context*/) {}
    // The nodes this component made as extra children of its node.
    virtual const NodeArray& DynamicChildArray() const { return emptyChildArray(); }

    // Binds the record at the component's position in its node's data and the node.
    virtual void bind(const std::shared_ptr<GuiComponentData>& data, GuiNodeInstance* parent) = 0;
    // The bound record, none before the first update.
    virtual const GuiComponentData* data_record() const = 0;

    // The owning node or one of its ancestors is hidden; false without a node.
    bool IsHidden() const;

    // The value resolvers (gui/gui_value_resolvers.cpp): every value has all
    // four forms through the fallback chain (text from the number's floor,
    // number 1 or 0 from the truth, truth false, sprite none); the change key
    // is int.MinValue for a value without one.
    static String get_text(GuiValueEnum value);
    // The text a value table gives, none for a value whose text is its
    // number's (get_text then shows the floor of get_cursor).
    static std::optional<String> get_table_text(GuiValueEnum value);
    static float get_cursor(GuiValueEnum value);
    static std::shared_ptr<SpriteData> get_sprite(GuiValueEnum value);
    static bool is_true(GuiValueEnum value);
    static int32_t get_value_for_change_check(GuiValueEnum value);

    static const NodeArray& emptyChildArray();
};
inline GuiComponentInstance::~GuiComponentInstance() = default;
KEX_CLASS(GuiComponentInstance,
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)

[[noreturn]] void throw_component_record_of_another_kind(const GuiComponentData& data, const std::type_info& wanted);

template <class T>
class GuiComponentInstanceBase : public GuiComponentInstance {
public:
    std::shared_ptr<T> _data;

    void update() final
    {
        if (_data) internal_update(*_data);
    }
    void after_container_children_update() final
    {
        if (_data) internal_after_container_children_update(*_data);
    }
    void predraw(const DrawingContext_s& context) final { internal_predraw(_data.get(), context); }
    void draw(const DrawingContext_s& context) final { internal_draw(_data.get(), context); }
    void postdraw(const DrawingContext_s& context) final { internal_postdraw(_data.get(), context); }

    void bind(const std::shared_ptr<GuiComponentData>& data, GuiNodeInstance* parent) final
    {
        _parent = parent;
        if (data.get() == _data.get()) return;
        // Data kinds never derive from each other, so the exact kind is the test.
        if (data && dynamic_type(*data) != typeid(T)) throw_component_record_of_another_kind(*data, typeid(T));
        _data = std::static_pointer_cast<T>(data);
    }
    const GuiComponentData* data_record() const final { return _data.get(); }

protected:
    virtual void internal_update(const T& /*data*/) {}
    virtual void internal_after_container_children_update(const T& /*data*/) {}
    virtual void internal_predraw(const T* /*data*/, const DrawingContext_s& /*context*/) {}
    virtual void internal_draw(const T* /*data*/, const DrawingContext_s& /*context*/) {}
    virtual void internal_postdraw(const T* /*data*/, const DrawingContext_s& /*context*/) {}
};
template <class T>
KEX_GENERIC_DERIVED_CLASS(GuiComponentInstanceBase, (T), GuiComponentInstance)

template <class T>
T* GuiNodeInstance::find_component() const
{
    if (componentArray.is_null()) return nullptr;
    for (const auto& component : componentArray)
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
}

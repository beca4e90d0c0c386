#pragma once
// GuiNodeInstance: one node of a run-time GUI tree, made from a GuiNodeData
// node of a layout asset (gui/gui_tree.h builds, updates and draws whole
// trees). The asset's records are shared and never changed here; the
// instance holds what changes: the hidden flag, the colour override,
// offsets, rotation, per-axis scale and one run-time component per data
// component (gui/gui_component_instance.h).
//
// Persisted form (the run-time tree's record, reached through the type
// model's dispatch alone): the kind of each node (kind parts 1, 2, 3 and 15
// to 22; the two-slice sprite nested as 11 in the sprite part, the stage
// title as 13 in the text part), a container's children and each node's
// components (field 4). A message without its kind part first fails with
// "No parameterless constructor found for GuiNodeInstance". The run-time
// state is never persisted, copied or compared; `_parent` does not own its
// node (a tree owns its nodes through the children and component arrays).
//
// Per update (transient_init then update over the whole tree): `_data` and
// `_parent` are bound again, `_overrideColor`, `_isHidden` and `_posOffset`
// cleared, then a node's components update, then its children, then (for
// containers) its components' after-children hooks. A data record whose
// arrays are shorter than the tree's raises IndexOutOfRangeException; a
// record of another node kind raises InvalidCastException.
//
// Per draw: each node builds its own context (DrawingContext_s) from its
// parent's and hands it down read-only, so nothing a callee changes reaches
// its caller or its siblings (a hook that moves what it draws works on a copy
// of its own); the shared batch of gui_context is restarted only when a node
// wants another blend state.
//
// Main thread only. A steady update and draw allocate nothing.

#include "core/array.h"
#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/list.h"
#include "core/record.h"
#include "core/string.h"
#include "core/vec2.h"
#include "gui/gui_tree_shape.h"
#include "persistence/asset_ref.h"
#include "schema/blend_mode_enum.h"
#include "schema/gui/gui_node_data.h"
#include "schema/sprite_data.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class GuiComponentInstance;

class GuiNodeInstance {
public:
    struct DrawingContext_s {
        // Render-target position of the node's origin.
        Vec2 position;
        // Render-target pixels per layout unit.
        Vec2 scale{1.0f, 1.0f};
        Color_s color = Color_s::white;
        // Render-target pixels added when drawing, never accumulated.
        Vec2 offset;
        float rotation = 0.0f;
        Vec2 origin;
        BlendModeEnum blendmode = BlendModeEnum::normal;

        DrawingContext_s() = default;
        DrawingContext_s(Vec2 position_, Vec2 scale_) : position(position_), scale(scale_) {}
        DrawingContext_s(Vec2 position_, float scale_) : position(position_), scale(scale_, scale_) {}

        // `add` draws zero-alpha premultiplied colours under the
        // premultiplied-alpha state; every other mode keeps the alpha.
        Color_s ColorPremultiplied() const;
        // The box moved by position, its size scaled (its min is not).
        BoundingBox2d_s get_transformed(BoundingBox2d_s box) const;
        // Where the drawing kinds draw: position plus offset.
        Vec2 DrawPosition() const { return position + offset; }
    };

    virtual ~GuiNodeInstance() = 0;

    // Told of every node drawn, with the context it draws in (its origin,
    // scale and offset: where its LocalSize lies), before anything of it is
    // drawn; none by default (tests that check a picture's layout set it).
    static std::function<void(const GuiNodeInstance&, const DrawingContext_s&)> drawnNodeListener;

    Array<std::shared_ptr<GuiComponentInstance>> componentArray;

    // Run-time state.
    std::shared_ptr<GuiNodeData> _data;
    GuiNodeInstance* _parent = nullptr;
    List<std::shared_ptr<GuiNodeInstance>> dynamicChildList = List<std::shared_ptr<GuiNodeInstance>>::make();
    Vec2 _posOffset;
    Vec2 _origin;
    Vec2 _scale{1.0f, 1.0f};
    Color_s _color{0, 0, 0, 0};
    bool _overrideColor = false;
    bool _isHidden = false;
    float _rotation = 0.0f;
    float _time = 0.0f;
    gui_tree_shape::Mark _shapeMark;

    // The node's own size in layout units (per kind; zero by default).
    virtual Vec2 LocalSize() const { return {}; }
    Color_s Color() const { return _overrideColor ? _color : _data->color; }

    virtual void transient_init(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent);
    virtual void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent);
    void draw(const DrawingContext_s& context);

    // A container's static children; none for every other kind.
    virtual const Array<std::shared_ptr<GuiNodeInstance>>* Children() const { return nullptr; }
    // The children the node's components made and draw themselves, in
    // component order; the same list every time, filled again by each call.
    const List<std::shared_ptr<GuiNodeInstance>>& DynamicChildList();

    GuiNodeInstance* find_root();
    // The first static descendant (pre-order, the node itself excluded)
    // whose data name is `name`; dynamic children are not searched.
    GuiNodeInstance* find_node_in_children(std::string_view name) const;
    template <class T>
    T* find_instance_in_children() const;
    template <class T>
    T* find_component() const;

    void set_child_visible(std::string_view name, bool visible);
    // Every match of the subtree, this node and dynamic children included.
    void set_all_children_visible(std::string_view name, bool visible);
    // The same matches, added to `found` in the order of that walk.
    void find_all_named(std::string_view name, std::vector<GuiNodeInstance*>& found);
    void set_child_sprite(std::string_view name, AssetRef_s<SpriteData>& sprite);
    void set_child_sprite(std::string_view name, AssetRef_s<AnimatedSpriteData>& sprite);
    // The first match's shown text, when it is a text node; it persists.
    void set_child_string(std::string_view name, const String& text);
    void set_child_color(std::string_view name, Color_s color);

protected:
    virtual void internal_predraw(const DrawingContext_s& /*context*/) {}
    virtual void internal_draw(const DrawingContext_s& /*context*/) {}
    virtual void internal_postdraw(const DrawingContext_s& /*context*/) {}
    // Whether `data` is of the node kind this instance shows.
    virtual bool shows(const GuiNodeData& data) const = 0;
};
inline GuiNodeInstance::~GuiNodeInstance() = default;
KEX_CLASS(GuiNodeInstance,
    KEX_FIELD(4, componentArray),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)

// The kind check of a node kind whose data kind is TData (or derives from it).
template <class TData>
bool shows_kind(const GuiNodeData& data)
{
    return dynamic_cast<const TData*>(&data) != nullptr;
}

template <class T>
T* GuiNodeInstance::find_instance_in_children() const
{
    const Array<std::shared_ptr<GuiNodeInstance>>* children = Children();
    if (!children || children->is_null()) return nullptr;
    for (const auto& child : *children) {
        if (!child) continue;
        if (auto* match = dynamic_cast<T*>(child.get())) return match;
        if (T* found = child->find_instance_in_children<T>()) return found;
    }
    return nullptr;
}

/*
 * Binds run-time nodes to their records, updates and draws them, and finds or changes them by
 * name. transient_init comes first: it sets the record and the parent and clears the per-pass
 * state, so changes made by name must follow it. Components then alter the node during update, and
 * draw combines those changes with the parent's context into the node's own context, which it
 * hands through three phases to the node and its components.
 */
#include "gui/gui_node_instance.h"

#include "core/exact_cast.h"
#include "core/exceptions.h"
#include "framework/global_content.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/kind_name.h"
#include "core/color_products.h"
#include "schema/display_language.h"

#include <typeinfo>

std::function<void(const GuiNodeInstance&, const GuiNodeInstance::DrawingContext_s&)> GuiNodeInstance::drawnNodeListener;

Color_s GuiNodeInstance::DrawingContext_s::ColorPremultiplied() const
{
    if (blendmode != BlendModeEnum::add) return premultiplied(color);
    Color_s additive = premultiplied(color);
    // Under premultiplied alpha blending a zero alpha keeps the whole destination, so the colour
    // is added without a change of blend state. It is cleared after the multiplication, so the
    // original alpha still dims the colour.
    additive.a = 0;
    return additive;
}

BoundingBox2d_s GuiNodeInstance::DrawingContext_s::get_transformed(BoundingBox2d_s box) const
{
    // The scale applies to the box's size, not to its min corner. The box (10, 10) to (30, 20) at
    // position (100, 0) and scale 2 becomes (110, 10) to (150, 30).
    const Vec2 min = box.min + position;
    return {min, min + scale * (box.max - box.min)};
}

void GuiNodeInstance::transient_init(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    // Binding the same record again skips the kind check and the tree-shape notice; the resets
    // further down still run.
    if (data.get() != _data.get()) {
        if (!data) throw NullReferenceException("A GUI node was bound to no record.");
        // Checked before the assignment, so a node that refuses a record keeps its former one.
        if (!shows(*data))
            throw InvalidCastException(std::string("A ") + kind_name(typeid(*this)) + " cannot show a " +
                                       kind_name(dynamic_type(*data)) + ".");
        _data = data;
        gui_tree_shape::changed();  // the node's name comes with its record
    }
    // Hidden flags, colour overrides and offsets last until the next bind. Rotation and scale are
    // not cleared here.
    _parent = parent;
    _overrideColor = false;
    _isHidden = false;
    _posOffset = {};
    if (componentArray.is_null() || _data->componentArray.is_null()) return;
    // Matched by index: a record shorter than the tree raises IndexOutOfRangeException.
    for (int32_t i = 0; i < componentArray.Length(); ++i) componentArray[i]->bind(_data->componentArray[i], this);
}

void GuiNodeInstance::update(const std::shared_ptr<GuiNodeData>& /*data*/, GuiNodeInstance* /*parent*/)
{
    if (componentArray.is_null()) return;
    for (const auto& component : componentArray) component->update();
}

void GuiNodeInstance::draw(const DrawingContext_s& parent)
{
    // A hidden node returns before any phase, so its components do not draw and none is left with
    // a pre-draw lacking its post-draw.
    if (!_data || _isHidden) return;
    const GuiNodeData& data = *_data;
    // Built member by member: copying the caller's context whole right after
    // it wrote it member by member stalls on every node.
    DrawingContext_s context;
    // Position and offset are measured in the parent's scale, not the node's own: a parent at 100
    // with scale 2, a record position of 10 and an offset of 5 give 130.
    context.position = parent.position + parent.scale * (data.position + _posOffset);
    // The record's scale is uniform and the node's is per axis, which is how the -1 of
    // GuiFlipXInstance mirrors x alone.
    context.scale = parent.scale * (Vec2(data.scale, data.scale) * _scale);
    context.color = tinted(parent.color, Color());
    context.offset = parent.offset;
    context.rotation = parent.rotation + _rotation;
    context.origin = parent.origin;
    context.blendmode = data.blendmode != BlendModeEnum::inherit ? data.blendmode : parent.blendmode;
    // Called after the hidden test and before the components' pre-draw, so it hears of nodes that
    // are drawn, with the context as first computed.
    if (drawnNodeListener) drawnNodeListener(*this, context);

    // Multiply is the one mode with a blend state of its own; add uses the standard state and
    // relies on ColorPremultiplied clearing the alpha.
    const std::shared_ptr<fna::BlendState>& wanted = context.blendmode == BlendModeEnum::multiply
                                                         ? global_content::multiplyBlendState()
                                                         : fna::BlendState::AlphaBlend();
    // The batch itself says what it was begun with, whoever began it.
    if (wanted.get() != gui_context::spriteBatch->BegunBlendState().get()) gui_context::restart_batch(wanted);

    const bool hasComponents = !componentArray.is_null();
    // A language a component forces for this subtree ends with it, even when a draw throws.
    const display_language::Keep shownLanguage;
    // In each phase the node goes first and its components follow in array order. The blend state
    // is settled before this, so a batch that a component begins in its pre-draw, as
    // GuiScissorInstance does, is not replaced by this node's own restart.
    internal_predraw(context);
    if (hasComponents)
        for (const auto& component : componentArray) component->predraw(context);
    internal_draw(context);
    if (hasComponents)
        for (const auto& component : componentArray) component->draw(context);
    internal_postdraw(context);
    if (hasComponents)
        for (const auto& component : componentArray) component->postdraw(context);
}

const List<std::shared_ptr<GuiNodeInstance>>& GuiNodeInstance::DynamicChildList()
{
    // The list is a member refilled on each call, so a reference from an earlier call shows the
    // new contents.
    dynamicChildList.Clear();
    if (componentArray.is_null()) return dynamicChildList;
    for (const auto& component : componentArray) {
        const auto& children = component->DynamicChildArray();
        if (!children.is_null() && children.Length() > 0) dynamicChildList.AddRange(children.data(), children.Length());
    }
    return dynamicChildList;
}

// Relies on the parent links set by transient_init; a node without a parent is its own root.
GuiNodeInstance* GuiNodeInstance::find_root()
{
    GuiNodeInstance* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

namespace {

bool named(const GuiNodeInstance& node, std::string_view name)
{
    // A null name matches nothing, not even an empty search name, although view_or_empty would
    // make the two equal.
    return node._data && !node._data->name.is_null() && node._data->name.view_or_empty() == name;
}

}  // namespace

// Searches depth first and returns the first match, so a node deep below an early child wins over
// a later direct child. The node itself and its components' dynamic children are not searched.
GuiNodeInstance* GuiNodeInstance::find_node_in_children(std::string_view name) const
{
    const Array<std::shared_ptr<GuiNodeInstance>>* children = Children();
    if (!children || children->is_null()) return nullptr;
    for (const auto& child : *children) {
        if (!child) continue;
        if (named(*child, name)) return child.get();
        if (GuiNodeInstance* found = child->find_node_in_children(name)) return found;
    }
    return nullptr;
}

void GuiNodeInstance::set_child_visible(std::string_view name, bool visible)
{
    // Affects the first match alone and does nothing when there is none; set_all_children_visible
    // reaches every match.
    if (GuiNodeInstance* node = find_node_in_children(name)) node->_isHidden = !visible;
}

namespace {

// Visits every node of the subtree named `name`: the node, its static
// children, then its components' children, in DynamicChildList's order.
template <class Visit>
void visit_named(GuiNodeInstance& node, std::string_view name, const Visit& visit)
{
    // The starting node is tested too, and the walk goes on below a match, so nested nodes of one
    // name are all visited.
    if (named(node, name)) visit(node);
    if (const auto* children = node.Children(); children && !children->is_null())
        for (const auto& child : *children)
            if (child) visit_named(*child, name, visit);
    // The components' children walked in place, without refilling the
    // dynamic child list at every node of the walk.
    if (node.componentArray.is_null()) return;
    for (const auto& component : node.componentArray) {
        const auto& children = component->DynamicChildArray();
        if (children.is_null()) continue;
        for (const auto& child : children)
            if (child) visit_named(*child, name, visit);
    }
}

}  // namespace

void GuiNodeInstance::set_all_children_visible(std::string_view name, bool visible)
{
    visit_named(*this, name, [visible](GuiNodeInstance& node) { node._isHidden = !visible; });
}

void GuiNodeInstance::find_all_named(std::string_view name, std::vector<GuiNodeInstance*>& found)
{
    // Appends without clearing the vector. The pointers do not own the nodes and hold only as long
    // as the tree does.
    visit_named(*this, name, [&found](GuiNodeInstance& node) { found.push_back(&node); });
}

void GuiNodeInstance::set_child_sprite(std::string_view name, AssetRef_s<SpriteData>& sprite)
{
    // A missing node and a node of another kind both give null here, so either is passed over
    // silently.
    auto* node = dynamic_cast<GuiSpriteInstance*>(find_node_in_children(name));
    if (node) node->_sprite = sprite.IsNull() ? nullptr : sprite.get();
}

void GuiNodeInstance::set_child_sprite(std::string_view name, AssetRef_s<AnimatedSpriteData>& sprite)
{
    GuiNodeInstance* node = find_node_in_children(name);
    // Demands the exact kind, which leaves derived kinds untouched and makes the static_cast
    // valid.
    if (node && dynamic_type(*node) == typeid(GuiAnimatedSpriteInstance))
        static_cast<GuiAnimatedSpriteInstance*>(node)->_animatedSpriteDataOverride = sprite;
}

void GuiNodeInstance::set_child_string(std::string_view name, const String& text)
{
    if (auto* node = dynamic_cast<GuiTextInstance*>(find_node_in_children(name))) node->_text = text;
}

void GuiNodeInstance::set_child_color(std::string_view name, Color_s color)
{
    if (GuiNodeInstance* node = find_node_in_children(name)) {
        // transient_init clears this flag but not the colour, so the override has to be set again
        // after each bind.
        node->_overrideColor = true;
        node->_color = color;
    }
}

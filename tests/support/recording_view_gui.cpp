/*
 * Keeps GUI trees as flat maps from node name to recorded state. The view asks for a tree through
 * update_root(), which builds one or keeps the one in the caller's slot, then changes its nodes by
 * name; the test finds the same tree by path through tree(). Setters pass over unknown names, and
 * getters answer them with a fixed fallback.
 */
#include "support/recording_view_gui.h"

RecordingGuiTree::RecordingGuiTree(std::string path_, const std::vector<std::string>& nodeNames, float width_)
    : path(std::move(path_)), width(width_)
{
    for (const std::string& name : nodeNames) _nodes.emplace(name, RecordedGuiNode{});
    // The empty name always has a node, so cut-scene calls that name no node work even when the
    // test lists none. emplace leaves an entry that is already there alone.
    _nodes.emplace("", RecordedGuiNode{});
}

RecordedGuiNode* RecordingGuiTree::node(std::string_view name)
{
    const auto it = _nodes.find(name);
    return it == _nodes.end() ? nullptr : &it->second;
}

const RecordedGuiNode* RecordingGuiTree::node(std::string_view name) const
{
    const auto it = _nodes.find(name);
    return it == _nodes.end() ? nullptr : &it->second;
}

void RecordingGuiTree::set_child_visible(std::string_view name, bool visible)
{
    if (RecordedGuiNode* n = node(name)) n->visible = visible;
}

void RecordingGuiTree::set_all_children_visible(std::string_view name, bool visible)
{
    // The map knows no parents or children, so only the named node itself changes.
    set_child_visible(name, visible);
}

bool RecordingGuiTree::is_child_hidden(std::string_view name) const
{
    const RecordedGuiNode* n = node(name);
    // A missing node counts as hidden, although a fresh node starts out visible.
    return !n || !n->visible;
}

void RecordingGuiTree::set_child_string(std::string_view name, const String& text)
{
    if (RecordedGuiNode* n = node(name)) n->text = text;
}

void RecordingGuiTree::set_child_color_override(std::string_view name, Color_s color)
{
    if (RecordedGuiNode* n = node(name)) n->colorOverride = color;
}

void RecordingGuiTree::set_child_sprite(std::string_view name, const String& spritePath)
{
    if (RecordedGuiNode* n = node(name)) n->spritePath = spritePath;
}

std::optional<Vec2> RecordingGuiTree::child_data_position(std::string_view name) const
{
    const RecordedGuiNode* n = node(name);
    if (!n) return std::nullopt;
    return n->dataPosition;
}

void RecordingGuiTree::add_child_position_offset(std::string_view name, Vec2 offset)
{
    // Adds to the offset so far, whereas set_child_position_offset() replaces it: adding (1, 2)
    // twice leaves (2, 4), setting it twice leaves (1, 2).
    if (RecordedGuiNode* n = node(name)) n->positionOffset = n->positionOffset + offset;
}

void RecordingGuiTree::set_child_position_offset(std::string_view name, Vec2 offset)
{
    if (RecordedGuiNode* n = node(name)) n->positionOffset = offset;
}

void RecordingGuiTree::set_child_scale(std::string_view name, Vec2 scale)
{
    if (RecordedGuiNode* n = node(name)) n->scale = scale;
}

float RecordingGuiTree::cutscene_time(std::string_view name) const
{
    const RecordedGuiNode* n = node(name);
    return n ? n->cutsceneTime : 0.0f;
}

void RecordingGuiTree::set_cutscene_time(std::string_view name, float accumulatedTime, bool selfHandleTiming)
{
    if (RecordedGuiNode* n = node(name)) {
        n->cutsceneTime = accumulatedTime;
        n->selfHandleTiming = selfHandleTiming;
    }
}

void RecordingGuiTree::draw(Vec2 position, float scale)
{
    ++drawCount;
    lastPosition = position;
    lastScale = scale;
}

void RecordingViewGui::update_root(AssetRef_s<GuiNodeData>& data, std::shared_ptr<ViewGuiTree>& instance)
{
    const std::string_view path = data.Path().view_or_empty();
    // Without a path the slot keeps whatever it held and nothing is registered.
    if (path.empty()) return;
    // Null for an empty slot as well as for a tree of another type; both lead to a new tree.
    auto* tree = dynamic_cast<RecordingGuiTree*>(instance.get());
    if (!tree || tree->path != path) {
        // The names and width are copied in now, so changing them on the double later affects only
        // trees built after that.
        auto built = std::make_shared<RecordingGuiTree>(std::string(path), nodes, width);
        tree = built.get();
        instance = std::move(built);
        ++buildCount;
    }
    // When several slots show the same path, the one updated last is the one that tree() finds.
    const auto it = _latest.find(path);
    if (it == _latest.end()) _latest.emplace(std::string(path), instance);
    else it->second = instance;
}

RecordingGuiTree* RecordingViewGui::tree(std::string_view path) const
{
    const auto it = _latest.find(path);
    // The map holds weak pointers, so a tree whose slot let it go gives null. The raw pointer
    // returned does not keep the tree alive either; use it only while the slot still holds it.
    return it == _latest.end() ? nullptr : dynamic_cast<RecordingGuiTree*>(it->second.lock().get());
}

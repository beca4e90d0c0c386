/*
 * Puts a GUI node tree behind the interface the gameplay view works with. On each update_root the
 * view passes its asset reference and its tree slot; the slot is emptied when no tree can be made,
 * and otherwise keeps or receives an EngineGuiTree whose root the engine's own ::update_root has
 * brought up to date. The view's named operations then search that root, so they need a slot that
 * update_root left filled. Cut-scene lengths are read from the asset's data and need no tree.
 */
#include "persistence/asset_cache.h"
#include "gui/engine_view_gui.h"

#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_cutscene_tracks.h"
#include "gui/gui_tree_shape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class EngineGuiTree final : public ViewGuiTree {
public:
    // The record the tree was made from. update_root compares it by identity to decide whether the
    // tree can be kept.
    std::shared_ptr<GuiNodeData> data;
    // The methods here use it without a null check; update_root upholds this by dropping the whole
    // tree when no root results.
    std::shared_ptr<GuiNodeInstance> root;

    float LocalWidth() const override { return root->LocalSize().x; }
    void set_child_visible(std::string_view name, bool visible) override { root->set_child_visible(name, visible); }
    void set_all_children_visible(std::string_view name, bool visible) override
    {
        for (GuiNodeInstance* node : all_named(name)) node->_isHidden = !visible;
    }
    bool is_child_hidden(std::string_view name) const override
    {
        const GuiNodeInstance* node = find(name);
        // A missing node counts as hidden, so a caller needs no separate test for existence.
        return !node || node->_isHidden;
    }
    void set_child_string(std::string_view name, const String& text) override { root->set_child_string(name, text); }
    void set_child_color_override(std::string_view name, Color_s color) override { root->set_child_color(name, color); }
    void set_child_sprite(std::string_view name, const String& spritePath) override
    {
        AssetRef_s<SpriteData> sprite(spritePath);
        root->set_child_sprite(name, sprite);
    }
    std::optional<Vec2> child_data_position(std::string_view name) const override
    {
        const GuiNodeInstance* node = find(name);
        // This is the position written in the layout, without the node's run-time _posOffset. The
        // empty result tells a missing node from one placed at (0, 0).
        if (!node || !node->_data) return std::nullopt;
        return node->_data->position;
    }
    void add_child_position_offset(std::string_view name, Vec2 offset) override
    {
        // Offsets add up over calls and nothing here clears them; set_child_position_offset
        // replaces the sum.
        if (GuiNodeInstance* node = find(name)) node->_posOffset += offset;
    }
    void set_child_position_offset(std::string_view name, Vec2 offset) override
    {
        if (GuiNodeInstance* node = find(name)) node->_posOffset = offset;
    }
    void set_child_scale(std::string_view name, Vec2 scale) override
    {
        if (GuiNodeInstance* node = find(name)) node->_scale = scale;
    }
    // A cut-scene node's own clock; any other node's time cursor.
    float cutscene_time(std::string_view name) const override
    {
        const GuiNodeInstance* node = find(name);
        if (const auto* cutscene = dynamic_cast<const GuiCutsceneInstance*>(node)) return cutscene->accumulatedTime;
        return node ? node->_time : 0.0f;
    }
    void set_cutscene_time(std::string_view name, float accumulatedTime, bool selfHandleTiming) override
    {
        GuiNodeInstance* node = find(name);
        if (auto* cutscene = dynamic_cast<GuiCutsceneInstance*>(node)) {
            cutscene->accumulatedTime = accumulatedTime;
            cutscene->selfHandleTiming = selfHandleTiming;
        } else if (node) {
            // An ordinary node has no timing switch to set, so selfHandleTiming has no effect on
            // it.
            node->_time = accumulatedTime;
        }
    }
    void draw(Vec2 position, float scale) override { root->draw(GuiNodeInstance::DrawingContext_s(position, scale)); }

private:
    // The nodes of the whole tree named `name`, dynamic children included:
    // the view asks for the same name every frame, and walking the tree for
    // it each time cost more than the nodes it sets.
    const std::vector<GuiNodeInstance*>& all_named(std::string_view name)
    {
        // The cache holds one name only, so asking for two names in turn walks the tree each time.
        // The list holds raw node pointers, which is why a changed root or shape stamp must
        // discard it even when the name is the same.
        if (_named.root != root.get() || _named.stamp != gui_tree_shape::stamp() || _named.name != name) {
            _named.nodes.clear();
            root->find_all_named(name, _named.nodes);
            _named.root = root.get();
            _named.stamp = gui_tree_shape::stamp();
            _named.name.assign(name);
        }
        return _named.nodes;
    }

    struct NamedNodes {
        const GuiNodeInstance* root = nullptr;
        uint64_t stamp = 0;
        std::string name;
        std::vector<GuiNodeInstance*> nodes;
    };
    NamedNodes _named;

    // By name; the empty name is the first cut-scene node.
    GuiNodeInstance* find(std::string_view name) const
    {
        if (name.empty()) return root->find_instance_in_children<GuiCutsceneInstance>();
        return root->find_node_in_children(name);
    }
};

class EngineViewGui final : public ViewGui {
public:
    void init_context(fna::SpriteBatch& batch) override { gui_context::init(batch); }

    void update_root(AssetRef_s<GuiNodeData>& asset, std::shared_ptr<ViewGuiTree>& instance) override
    {
        // A layout the data does not hold shows nothing: a frame never loads an asset.
        if (asset.IsNull() || !asset_cache::contains_asset(asset.Path(), type_of<GuiNodeData>())) {
            instance = nullptr;
            return;
        }
        const std::shared_ptr<GuiNodeData> data = asset.get();
        auto* tree = dynamic_cast<EngineGuiTree*>(instance.get());
        if (!data) {
            instance = nullptr;
            return;
        }
        // The old root is reused only for the same record; for another one a null root goes in, so
        // no node state carries over from the previous layout.
        std::shared_ptr<GuiNodeInstance> root = tree && tree->data == data ? tree->root : nullptr;
        ::update_root(asset, root);
        if (!root) {
            instance = nullptr;
            return;
        }
        // A new record gets a new tree object instead of a changed one, so anyone still sharing
        // the old tree keeps it intact. The raw pointer is taken before the move, which leaves
        // `made` empty.
        if (!tree || tree->data != data) {
            auto made = std::make_shared<EngineGuiTree>();
            made->data = data;
            tree = made.get();
            instance = std::move(made);
        }
        tree->root = std::move(root);
    }

    int32_t cutscene_duration_frames(AssetRef_s<GuiNodeData>& asset) override
    {
        const std::shared_ptr<GuiCutsceneData> cutscene = first_cutscene(asset);
        return cutscene ? cutscene->cutsceneGlobalDuration : 0;
    }
    float cutscene_duration_seconds(AssetRef_s<GuiNodeData>& asset) override
    {
        return static_cast<float>(cutscene_duration_frames(asset)) * cutsceneFrameDuration;
    }

private:
    static std::shared_ptr<GuiCutsceneData> first_cutscene(AssetRef_s<GuiNodeData>& asset)
    {
        const std::shared_ptr<GuiNodeData> data = asset.get();
        if (!data) return nullptr;
        // The record itself is tried before its children, so a layout whose top node is a
        // cut-scene reports that one's duration.
        if (auto itself = std::dynamic_pointer_cast<GuiCutsceneData>(data)) return itself;
        return find_node_in_children<GuiCutsceneData>(*data);
    }
};

}  // namespace

std::unique_ptr<ViewGui> make_engine_view_gui()
{
    return std::make_unique<EngineViewGui>();
}

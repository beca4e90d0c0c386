#pragma once
// The view's hold on the GUI engine: the HUD, the cut-scene and game-over
// GUIs, the stage-start overlay and the survival warning are trees the
// engine builds from GUI assets; the view sets a few named nodes and draws
// them. The program installs the engine's side at start-up
// (install_view_gui); until then nothing is built and nothing drawn.
//
// ViewGuiTree: one built tree. Node look-ups by name tolerate absence: an
// operation on a missing node does nothing (a missing node reads as hidden
// with no data position). An empty name designates the tree's first
// cut-scene node.
//
// ViewGui::update_root builds the tree of `data` into `instance` when it is
// missing or outdated and updates it for this frame; an empty reference
// leaves the instance empty.
//
// Main thread, inside the frame draw.

#include "core/color.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "framework/framework_sprite_batch.h"
#include "schema/gui/gui_node_data.h"

#include <memory>
#include <optional>
#include <string_view>

class ViewGuiTree {
public:
    virtual ~ViewGuiTree() = default;

    virtual float LocalWidth() const = 0;
    virtual void set_child_visible(std::string_view name, bool visible) = 0;
    virtual void set_all_children_visible(std::string_view name, bool visible) = 0;
    virtual bool is_child_hidden(std::string_view name) const = 0;
    virtual void set_child_string(std::string_view name, const String& text) = 0;
    virtual void set_child_color_override(std::string_view name, Color_s color) = 0;
    virtual void set_child_sprite(std::string_view name, const String& spritePath) = 0;
    // The node data's position (none for a missing node).
    virtual std::optional<Vec2> child_data_position(std::string_view name) const = 0;
    virtual void add_child_position_offset(std::string_view name, Vec2 offset) = 0;
    virtual void set_child_position_offset(std::string_view name, Vec2 offset) = 0;
    virtual void set_child_scale(std::string_view name, Vec2 scale) = 0;
    // The cut-scene node's clock (seconds) and whether it times itself.
    virtual float cutscene_time(std::string_view name) const = 0;
    virtual void set_cutscene_time(std::string_view name, float accumulatedTime, bool selfHandleTiming) = 0;
    virtual void draw(Vec2 position, float scale) = 0;
};

class ViewGui {
public:
    virtual ~ViewGui() = default;
    virtual void init_context(fna::SpriteBatch& /*batch*/) {}
    virtual void update_root(AssetRef_s<GuiNodeData>& /*data*/, std::shared_ptr<ViewGuiTree>& /*instance*/) {}
    // The first cut-scene node of the asset: its length in frames and seconds (0 without one).
    virtual int32_t cutscene_duration_frames(AssetRef_s<GuiNodeData>& /*data*/) { return 0; }
    virtual float cutscene_duration_seconds(AssetRef_s<GuiNodeData>& /*data*/) { return 0; }
};

ViewGui& view_gui();
void install_view_gui(std::unique_ptr<ViewGui> gui);

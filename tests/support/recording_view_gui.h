#pragma once
// Test double of the GUI engine for the gameplay view: update_root builds a
// RecordingGuiTree for any non-empty asset path (one per instance slot, kept
// while the slot keeps it), whose nodes are the names given to the double
// (`nodes`); operations on other names do nothing, as the engine skips
// missing nodes. Node state (visibility, text, colour, offsets, scale,
// cut-scene clock) and the draws are kept for the test to read. Look-ups
// allocate nothing once the nodes exist.

#include "render/view_gui.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RecordedGuiNode {
    bool visible = true;
    String text;
    std::optional<Color_s> colorOverride;
    Vec2 dataPosition;
    Vec2 positionOffset;
    Vec2 scale{1, 1};
    String spritePath;
    float cutsceneTime = 0;
    bool selfHandleTiming = true;
};

class RecordingGuiTree final : public ViewGuiTree {
public:
    RecordingGuiTree(std::string path, const std::vector<std::string>& nodeNames, float width);

    float LocalWidth() const override { return width; }
    void set_child_visible(std::string_view name, bool visible) override;
    void set_all_children_visible(std::string_view name, bool visible) override;
    bool is_child_hidden(std::string_view name) const override;
    void set_child_string(std::string_view name, const String& text) override;
    void set_child_color_override(std::string_view name, Color_s color) override;
    void set_child_sprite(std::string_view name, const String& spritePath) override;
    std::optional<Vec2> child_data_position(std::string_view name) const override;
    void add_child_position_offset(std::string_view name, Vec2 offset) override;
    void set_child_position_offset(std::string_view name, Vec2 offset) override;
    void set_child_scale(std::string_view name, Vec2 scale) override;
    float cutscene_time(std::string_view name) const override;
    void set_cutscene_time(std::string_view name, float accumulatedTime, bool selfHandleTiming) override;
    void draw(Vec2 position, float scale) override;

    // The node of that name (the first cut-scene node for ""), null when absent.
    RecordedGuiNode* node(std::string_view name);
    const RecordedGuiNode* node(std::string_view name) const;

    std::string path;
    float width = 1920;
    int32_t drawCount = 0;
    Vec2 lastPosition;
    float lastScale = 0;

private:
    std::map<std::string, RecordedGuiNode, std::less<>> _nodes;
};

class RecordingViewGui final : public ViewGui {
public:
    void init_context(fna::SpriteBatch&) override { ++initCount; }
    void update_root(AssetRef_s<GuiNodeData>& data, std::shared_ptr<ViewGuiTree>& instance) override;
    int32_t cutscene_duration_frames(AssetRef_s<GuiNodeData>&) override { return cutsceneFrames; }
    float cutscene_duration_seconds(AssetRef_s<GuiNodeData>&) override { return cutsceneSeconds; }

    // The tree last built or updated for a path (null when none).
    RecordingGuiTree* tree(std::string_view path) const;

    std::vector<std::string> nodes;
    float width = 1920;
    int32_t cutsceneFrames = 0;
    float cutsceneSeconds = 0;
    int32_t initCount = 0;
    int32_t buildCount = 0;

private:
    std::map<std::string, std::weak_ptr<ViewGuiTree>, std::less<>> _latest;
};

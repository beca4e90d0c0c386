#pragma once
// GuiDrawFixture: GUI trees drawn on the recording device. The shared sprite
// batch exists, the render rectangle is 1920 x 1080 at (0, 0), the global
// assets' blank texture is a white pixel, and `quads()` reads back every
// quad the batch sent since the test began (or since `mark()`), in order,
// with the blend state it was drawn with. Layout helpers build data trees.

#include "gui/gui_component_instance.h"
#include "gui/gui_node_instance.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/sprite_draw_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct BatchQuad {
    // Corners' bounds in render-target pixels.
    float left = 0, top = 0, right = 0, bottom = 0;
    fna::Color color;
    const fna::BlendState* blendState = nullptr;
    const fna::Texture* texture = nullptr;
    // Texture coordinates' bounds.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GuiDrawFixture : public SpriteDrawFixture {
protected:
    GuiDrawFixture();
    ~GuiDrawFixture() override;

    void mark() { firstDraw = backend->draws.size(); }
    std::vector<BatchQuad> quads() const;
    // The vertices the batch sent for what `draw` queued in a batch of its own.
    std::vector<fna::VertexPositionColorTexture> vertices_drawn(const std::function<void(fna::SpriteBatch&)>& draw);
    // The vertices of every draw since `mark()`.
    std::vector<fna::VertexPositionColorTexture> vertices_since_mark() const;

    // A named quad of the given size at a position.
    static std::shared_ptr<GuiQuadData> quad(const std::string& name, Vec2 position, Vec2 size = {10, 10},
                                             Color_s color = Color_s::white);
    static std::shared_ptr<GuiContainerData> container(const std::string& name,
                                                       std::vector<std::shared_ptr<GuiNodeData>> children);

    std::shared_ptr<fna::SpriteBatch> previousBatch;
    size_t firstDraw = 0;
};

// A component that writes each hook it runs to a shared journal, under the
// name it was given; bound to GuiSetColorData records.
class JournalComponent final : public GuiComponentInstanceBase<GuiSetColorData> {
public:
    JournalComponent(std::string name_, std::vector<std::string>& journal_) : name(std::move(name_)), journal(&journal_) {}

    std::string name;
    std::vector<std::string>* journal;

protected:
    void internal_update(const GuiSetColorData&) override { journal->push_back(name + ".update"); }
    void internal_after_container_children_update(const GuiSetColorData&) override
    {
        journal->push_back(name + ".after");
    }
    void internal_predraw(const GuiSetColorData*, const DrawingContext_s&) override
    {
        journal->push_back(name + ".predraw");
    }
    void internal_draw(const GuiSetColorData* data, const DrawingContext_s&) override
    {
        journal->push_back(name + (data ? ".draw" : ".draw-without-record"));
    }
};

/*
 * Sends GUI drawing through a sprite batch on a recording device and turns the recorded vertices
 * back into quads that tests can compare. The constructor swaps the shared sprite batch for one on
 * the test's device and the destructor puts the old one back. Reading goes from the backend's list
 * of draws to the recorded command behind each draw and then to its vertices, four to a quad.
 * firstDraw is the shared cursor: readers start from it, and mark() moves it to the end of the
 * draws so far. The static helpers build the data trees that tests draw.
 */
#include "gui_draw_fixture.h"

#include "framework/global_content.h"
#include "framework/graphics_host.h"

#include <algorithm>

GuiDrawFixture::GuiDrawFixture()
{
    add_texture("blank", 1, 1);
    previousBatch = global_content::spriteBatch;
    global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
    graphics::currentRenderRect = {0, 0, 1920, 1080};
}

GuiDrawFixture::~GuiDrawFixture()
{
    global_content::spriteBatch = previousBatch;
}

std::vector<BatchQuad> GuiDrawFixture::quads() const
{
    std::vector<BatchQuad> found;
    for (size_t i = firstDraw; i < backend->draws.size(); ++i) {
        const DrawSnapshot& snapshot = backend->draws[i];
        const auto& command = backend->recorder.commands()[snapshot.command];
        // Draws with another vertex layout are skipped because their bytes cannot be read as this
        // vertex type; they still take up a place in the draw list that firstDraw indexes.
        if (command.vertexKind != fna::VertexKind::PositionColorTexture) continue;
        const auto vertices = backend->recorder.vertices_of<fna::VertexPositionColorTexture>(command);
        // An incomplete group at the end is ignored: 10 vertices give quads at 0 and 4 and leave
        // the last two.
        for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
            // The bounds start from the first corner, not from zero, or the left of a quad
            // spanning 100 to 110 would come out as 0. The colour is the first corner's alone.
            BatchQuad quad{vertices[q].Position.X, vertices[q].Position.Y, vertices[q].Position.X,
                           vertices[q].Position.Y, vertices[q].Color, snapshot.state.blendState,
                           snapshot.state.textures[0], vertices[q].TextureCoordinate.X, vertices[q].TextureCoordinate.Y,
                           vertices[q].TextureCoordinate.X, vertices[q].TextureCoordinate.Y};
            // Taking the smallest and largest over all four corners keeps left <= right and u0 <=
            // u1 whatever the corner order, so a mirrored texture does not show in these bounds.
            for (size_t v = q; v < q + 4; ++v) {
                quad.u0 = std::min(quad.u0, vertices[v].TextureCoordinate.X);
                quad.v0 = std::min(quad.v0, vertices[v].TextureCoordinate.Y);
                quad.u1 = std::max(quad.u1, vertices[v].TextureCoordinate.X);
                quad.v1 = std::max(quad.v1, vertices[v].TextureCoordinate.Y);
                quad.left = std::min(quad.left, vertices[v].Position.X);
                quad.top = std::min(quad.top, vertices[v].Position.Y);
                quad.right = std::max(quad.right, vertices[v].Position.X);
                quad.bottom = std::max(quad.bottom, vertices[v].Position.Y);
            }
            found.push_back(quad);
        }
    }
    return found;
}

std::vector<fna::VertexPositionColorTexture> GuiDrawFixture::vertices_since_mark() const
{
    std::vector<fna::VertexPositionColorTexture> found;
    for (size_t i = firstDraw; i < backend->draws.size(); ++i) {
        const auto& command = backend->recorder.commands()[backend->draws[i].command];
        if (command.vertexKind != fna::VertexKind::PositionColorTexture) continue;
        const auto vertices = backend->recorder.vertices_of<fna::VertexPositionColorTexture>(command);
        found.insert(found.end(), vertices.begin(), vertices.end());
    }
    return found;
}

std::vector<fna::VertexPositionColorTexture> GuiDrawFixture::vertices_drawn(
    const std::function<void(fna::SpriteBatch&)>& draw)
{
    mark();
    fna::SpriteBatch batch(graphics::get_Device());
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    draw(batch);
    // A deferred batch sends its vertices at End, so they can be read only after it.
    batch.End();
    auto found = vertices_since_mark();
    // Marking again keeps these vertices out of a later quads() call.
    mark();
    return found;
}

std::shared_ptr<GuiQuadData> GuiDrawFixture::quad(const std::string& name, Vec2 position, Vec2 size, Color_s color)
{
    auto node = std::make_shared<GuiQuadData>();
    node->name = name;
    node->position = position;
    node->size = size;
    node->color = color;
    return node;
}

std::shared_ptr<GuiContainerData> GuiDrawFixture::container(const std::string& name,
                                                            std::vector<std::shared_ptr<GuiNodeData>> children)
{
    auto node = std::make_shared<GuiContainerData>();
    node->name = name;
    if (!children.empty()) node->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    return node;
}

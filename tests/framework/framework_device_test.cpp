/*
 * Drives the graphics device, its states and its effects without a GPU. A recording backend keeps
 * each command with the state bound when it was issued, and the tests read those commands back or
 * look at the device's own state. Presenting a frame moves its commands to a separate list, so the
 * commands of the current frame must be checked before Present. Effects get dummy code bytes,
 * because their techniques and parameters come from the shader path.
 */
#include "framework/framework_backend.h"
#include "framework/framework_basic_effect.h"
#include "framework/framework_graphics_device.h"
#include "framework/framework_recording_backend.h"
#include "framework/framework_render_target.h"
#include "framework/framework_vertex_buffer.h"

#include "support/declared_effect.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace fna;

namespace {

// The device owns the backend through its unique_ptr, and the raw pointer only gives the tests
// access to it. It must be declared first, since members are initialised in order and the device
// is built from it. It is valid only as long as the device.
struct RecordingDevice {
    RecordingBackend* backend = new RecordingBackend();
    GraphicsDevice device{std::unique_ptr<GraphicsBackend>(backend)};
};

}  // namespace

TEST(FrameworkStates, NamedStatesAndBoundStatesCannotChange)
{
    // Compares pointers: each call must return the same shared object, not an equal copy.
    EXPECT_EQ(BlendState::AlphaBlend(), BlendState::AlphaBlend());
    EXPECT_EQ(BlendState::AlphaBlend()->ColorSourceBlend(), Blend::One);
    EXPECT_EQ(BlendState::AlphaBlend()->ColorDestinationBlend(), Blend::InverseSourceAlpha);
    EXPECT_EQ(SamplerState::LinearClamp()->AddressU(), TextureAddressMode::Clamp);
    EXPECT_FALSE(DepthStencilState::None()->DepthBufferEnable());
    EXPECT_EQ(RasterizerState::CullNone()->CullMode(), CullMode::None);
    EXPECT_THROW(BlendState::Opaque()->set_ColorSourceBlend(Blend::Zero), InvalidOperationException);

    RecordingDevice recording;
    auto multiply = std::make_shared<BlendState>();
    multiply->set_ColorDestinationBlend(Blend::SourceColor);  // free to change before it is bound
    // Binding freezes the state from here on, so the setter that worked above must now throw.
    recording.device.set_BlendState(multiply);
    EXPECT_THROW(multiply->set_ColorSourceBlend(Blend::Zero), InvalidOperationException);
    EXPECT_NE(multiply->serial(), std::make_shared<BlendState>()->serial());
}

TEST(FrameworkDevice, RenderTargetsResetViewportAndScissorToTheirWholeSize)
{
    RecordingDevice recording;
    GraphicsDevice& device = recording.device;
    EXPECT_EQ(device.Viewport(), Viewport(0, 0, 800, 480));

    auto target = std::make_shared<RenderTarget2D>(device, 320, 200);
    // A small viewport goes in first, so that the full size seen afterwards can come only from
    // binding the target.
    device.set_Viewport(Viewport(10, 10, 20, 20));
    device.SetRenderTarget(target);
    EXPECT_EQ(device.Viewport(), Viewport(0, 0, 320, 200));
    EXPECT_EQ(device.ScissorRectangle(), (Rectangle{0, 0, 320, 200}));

    // A resized window only moves the viewport while the back buffer is the target.
    device.reset_back_buffer(960, 600, false);
    EXPECT_EQ(device.Viewport(), Viewport(0, 0, 320, 200));
    // Null selects the back buffer again, and the viewport takes the size set while the target was
    // bound.
    device.SetRenderTarget(nullptr);
    EXPECT_EQ(device.Viewport(), Viewport(0, 0, 960, 600));

    target->Dispose();
    EXPECT_THROW(device.SetRenderTarget(target), InvalidOperationException);
}

TEST(FrameworkDevice, DrawsReachTheBackendWithTheStateBoundAtThatMoment)
{
    RecordingDevice recording;
    GraphicsDevice& device = recording.device;
    auto target = std::make_shared<RenderTarget2D>(device, 64, 64);
    device.SetRenderTarget(target);
    device.Clear(Color{10, 20, 30, 255});
    device.set_BlendState(BlendState::Additive());

    const VertexPositionColor line[] = {{{0, 0, 0}, Color::White()}, {{1, 1, 0}, Color::Black()}};
    // One line from vertex 0 uses two vertices, which is the count expected in the recorded
    // command.
    device.DrawUserPrimitives(PrimitiveType::LineList, line, 0, 1);

    auto quad = std::make_shared<DynamicVertexBuffer>(device, VertexKind::PositionTexture, 4, BufferUsage::WriteOnly);
    const VertexPositionTexture corners[] = {{{-1, -1, 0}, {0, 1}}, {{1, -1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}};
    quad->SetData(0, std::span<const VertexPositionTexture>(corners), SetDataOptions::Discard);
    device.SetVertexBuffer(quad);
    // A strip needs two vertices more than it has triangles, so two triangles use all four
    // corners.
    device.DrawPrimitives(PrimitiveType::TriangleStrip, 0, 2);

    const auto& commands = recording.backend->commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, RecordedCommand::Kind::clear);
    // The clear colour arrives as floats from 0 to 1, so the byte 10 becomes 10 / 255.
    EXPECT_EQ(commands[0].clearColor.X, 10.0f / 255.0f);
    EXPECT_EQ(commands[0].state.renderTarget, target.get());
    EXPECT_EQ(commands[1].vertexKind, VertexKind::PositionColor);
    EXPECT_EQ(commands[1].vertexCount, 2);
    EXPECT_EQ(commands[1].state.blendState, BlendState::Additive().get());
    EXPECT_EQ(recording.backend->vertices_of<VertexPositionColor>(commands[1])[1].Position.X, 1.0f);
    EXPECT_EQ(commands[2].primitiveType, PrimitiveType::TriangleStrip);
    EXPECT_EQ(recording.backend->vertices_of<VertexPositionTexture>(commands[2])[3].TextureCoordinate.X, 1.0f);

    // Three strip triangles need five vertices. Starting at 1 they would reach vertex 5, but the
    // buffer ends at 3.
    EXPECT_THROW(device.DrawPrimitives(PrimitiveType::TriangleStrip, 1, 3), ArgumentOutOfRangeException);
    const uint32_t badIndices[] = {0, 1, 2};
    // Only two vertices are passed, so the valid indices are 0 and 1 and the 2 must be refused.
    EXPECT_THROW(device.DrawUserIndexedPrimitives(PrimitiveType::TriangleList, line, 0, 2, badIndices, 0, 1),
                 ArgumentOutOfRangeException);

    device.Present();
    EXPECT_TRUE(recording.backend->commands().empty());
    // Still three commands: the two refused draws above left nothing behind.
    EXPECT_EQ(recording.backend->presented_commands().size(), 3u);
    EXPECT_EQ(recording.backend->presented_frame_count(), 1);

    // An empty viewport draws nothing.
    device.set_Viewport(Viewport(0, 0, 0, 0));
    device.DrawUserPrimitives(PrimitiveType::LineList, line, 0, 1);
    EXPECT_TRUE(recording.backend->commands().empty());
}

TEST(FrameworkDevice, IndexedDrawsRejectAnyIndexPastTheVertices)
{
    RecordingDevice recording;
    const VertexPositionColor points[6] = {};
    struct Case {
        std::vector<uint32_t> indices;
        int32_t vertexCount;
        bool accepted;
    };
    // Checked four at a time and then one by one: the bad index in either
    // part, at the count, or past 2^31 where a difference wraps.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5}, 6, true},
        {{5, 5, 5}, 6, true},
        {{0, 1, 2, 6, 0, 1}, 6, false},
        {{0, 1, 2, 3, 4, 6}, 6, false},
        {{0, 0, 0x80000000u}, 6, false},
        {{0, 0xFFFFFFFFu, 0}, 6, false},
        {{0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        const auto draw = [&] {
            recording.device.DrawUserIndexedPrimitives(PrimitiveType::TriangleList, points, 0, c.vertexCount,
                                                       c.indices.data(), 0, static_cast<int32_t>(c.indices.size() / 3));
        };
        if (c.accepted) EXPECT_NO_THROW(draw()) << c.indices.size();
        else EXPECT_THROW(draw(), ArgumentOutOfRangeException) << c.indices[c.indices.size() - 1];
    }
}

TEST(FrameworkViewport, ProjectGoesThroughWorldViewProjectionOntoThePixels)
{
    const Viewport viewport(100, 50, 800, 400);
    const Matrix identity = Matrix::Identity();
    // The origin lands in the middle of the viewport: 100 + 800 / 2 = 500 and 50 + 400 / 2 = 250.
    // In the next check (-1, 1) gives the top left corner, because y points up before the
    // projection and down in pixels.
    EXPECT_EQ(viewport.Project({0, 0, 0.5f}, identity, identity, identity), (Vector3{500, 250, 0.5f}));
    EXPECT_EQ(viewport.Project({-1, 1, 0}, identity, identity, identity), (Vector3{100, 50, 0}));
    // The world moves first, and a w other than 1 divides.
    Matrix perspective = identity;
    perspective.M34 = 1;  // w = z
    perspective.M44 = 0;
    // The translation moves the point to (1, 0, 2), so w becomes 2 and x becomes 1 / 2 = 0.5. On
    // the viewport that is (0.5 + 1) / 2 * 800 + 100 = 700.
    const Vector3 projected = viewport.Project({1, 0, 0}, perspective, identity, Matrix::CreateTranslation(0, 0, 2));
    EXPECT_EQ(projected.X, (0.5f + 1) * 0.5f * 800 + 100);
    EXPECT_FLOAT_EQ(viewport.AspectRatio(), 2.0f);
}

TEST(FrameworkEffect, KnownShadersDeclareTheirTechniquesAndParameters)
{
    struct Case {
        const char* path;
        int32_t techniques;
        std::vector<std::string> someParameters;
    };
    const Case cases[] = {
        {"shader/simpleeffect", 2, {"WorldViewProj", "Texture", "Color", "ReplaceColor", "Palette", "PaletteRes"}},
        {"shader/shadowsimple", 1, {"World", "ViewProj", "BlurSz"}},
        {"shader/rimlight", 6, {"TargetResolution", "GlitchFade", "Angle", "RadSq", "Color", "PaletteRes"}},
        {"shader/glow", 1, {"Radius", "Bias", "Anim", "Time"}},
        {"shader/shield", 1, {"Spread", "Angle"}},
        {"shader/eliteshield", 1, {"Shield"}},
        {"shader/skewfill", 1, {"Min", "Max", "Skew"}},
        {"shader/slice2", 1, {"SliceX", "Amount"}},
        {"shader/rotatingalpha", 1, {"Angle", "Width", "Depth"}},
        {"shader/stagefade", 4, {"FadeAmount", "FadeDirection"}},
        {"shader/post", 5, {"PostBlur", "BlurHighlight", "Gamma"}},
        {"shader/palettize", 1, {"Palette", "PaletteRes", "Conflict"}},
        {"shader/reflect", 3, {"Reflect", "Time"}},
        {"shader/text", 1, {"Text", "Pattern", "PatternScale", "PatternOffset"}},
    };
    // Ties the table to the known layouts: a shader added there needs a case here too.
    EXPECT_EQ(known_shader_layouts().size(), std::size(cases));
    RecordingDevice recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Every case passes the same three bytes, so the differing techniques and parameters can
        // come only from the path.
        Effect effect(recording.device, Array<uint8_t>{1, 2, 3}, c.path);
        EXPECT_EQ(effect.Techniques().Count(), c.techniques);
        for (const std::string& name : c.someParameters) EXPECT_NE(effect.Parameters()[name], nullptr) << name;
    }
    Effect post(recording.device, Array<uint8_t>{1}, "shader/post");
    EXPECT_EQ(post.Techniques()[4].pass_count(), 2);  // the pause blur's two passes

    // An unknown path is no error when the effect is made. It has no techniques and no parameters,
    // and only asking for the current technique throws.
    Effect opaque(recording.device, Array<uint8_t>{1}, "shader/unknown");
    EXPECT_EQ(opaque.Techniques().Count(), 0);
    EXPECT_EQ(opaque.Parameters()["Texture"], nullptr);
    EXPECT_EQ(test_support::message_of<NotSupportedException>([&] { opaque.CurrentTechnique(); }),
              "The effect \"shader/unknown\" declares no technique: its compiled code cannot be read by our framework layer.");
}

TEST(FrameworkEffect, ApplyingAPassSetsTheShaderStagesAndTextureSlots)
{
    RecordingDevice recording;
    GraphicsDevice& device = recording.device;
    auto texture = std::make_shared<Texture2D>(device, 2, 2, false, SurfaceFormat::Color);
    auto palette = std::make_shared<Texture2D>(device, 16, 1, false, SurfaceFormat::Color);

    Effect simple(device, Array<uint8_t>{1}, "shader/simpleeffect");
    simple.Parameters()["Texture"]->SetValue(texture);
    simple.Parameters()["Palette"]->SetValue(palette);
    simple.set_CurrentTechnique(simple.Techniques()[1]);
    simple.CurrentTechnique().pass(0).Apply();
    // This is a reference into the device's state, not a copy, so the later checks see what each
    // following Apply has changed.
    const AppliedShader& shader = device.state().shader;
    EXPECT_EQ(shader.vertexEffect, &simple);
    EXPECT_EQ(shader.vertex, VertexProgram::worldViewProj);
    EXPECT_EQ(shader.pixel, PixelProgram::paletteTimesColor);
    EXPECT_EQ(shader.technique, 1);
    EXPECT_EQ(device.Texture(0), texture);
    EXPECT_EQ(device.Texture(1), palette);

    // A pixel-only shader keeps the vertex stage applied before it.
    Effect fade(device, Array<uint8_t>{1}, "shader/stagefade");
    // The technique is applied directly, without being made current first.
    fade.Techniques()[3].pass(0).Apply();
    EXPECT_EQ(shader.vertexEffect, &simple);
    EXPECT_EQ(shader.pixelEffect, &fade);
    EXPECT_EQ(shader.pixel, PixelProgram::fade);

    BasicEffect basic(device);
    EXPECT_EQ(basic.World(), Matrix::Identity());
    EXPECT_FALSE(basic.VertexColorEnabled());
    basic.CurrentTechnique().pass(0).Apply();
    EXPECT_EQ(shader.vertex, VertexProgram::basic);

    // An effect that goes away leaves the sprite batch's shader in place.
    basic.Dispose();
    EXPECT_EQ(shader.vertexEffect, nullptr);
    EXPECT_EQ(shader.pixel, PixelProgram::spriteTexture);

    // Each effect binds its own textures, also one made where a forgotten one lay.
    std::optional<Effect> reused;
    reused.emplace(device, Array<uint8_t>{1}, "shader/simpleeffect");
    reused->Parameters()["Texture"]->SetValue(texture);
    reused->CurrentTechnique().pass(0).Apply();
    EXPECT_EQ(device.Texture(0), texture);
    reused.reset();
    reused.emplace(device, Array<uint8_t>{1}, "shader/simpleeffect");
    reused->Parameters()["Texture"]->SetValue(palette);
    reused->CurrentTechnique().pass(0).Apply();
    EXPECT_EQ(device.Texture(0), palette);

    // A texture parameter set to none empties its slot, which an earlier
    // pass filled; one never set leaves the slot as the device holds it.
    reused->Parameters()["Palette"]->SetValue(std::shared_ptr<Texture>());
    reused->CurrentTechnique().pass(0).Apply();
    EXPECT_EQ(device.Texture(0), palette);
    EXPECT_EQ(device.Texture(1), nullptr);
    Effect unset(device, Array<uint8_t>{1}, "shader/simpleeffect");
    unset.Parameters()["Texture"]->SetValue(texture);
    // The slot is filled by hand, so that finding the palette there afterwards shows that the pass
    // left it alone.
    device.set_Texture(1, palette);
    unset.CurrentTechnique().pass(0).Apply();
    EXPECT_EQ(device.Texture(1), palette);
}

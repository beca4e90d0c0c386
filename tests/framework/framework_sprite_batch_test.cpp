/*
 * Drives a sprite batch against a recording backend and checks the draws that arrive there.
 * Sprites go in between Begin and End, and the batch turns them into vertices, indices and device
 * state. The tests then read back the recorded commands to see how sprites were grouped, ordered
 * and placed. Most of them share a fixture that ties backend, device, batch and two textures
 * together. The rest of the checks cover effects, text, misuse and memory allocation.
 */
#include "framework/framework_recording_backend.h"
#include "framework/framework_sprite_batch.h"

#include "support/alloc_counter.h"
#include "support/declared_effect.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace fna;

namespace {

// Member order matters: the device takes over the backend, and the batch and textures are built
// from the device. Destruction runs the other way, so the textures and the batch go before the
// device they refer to.
struct Fixture {
    RecordingBackend* backend = new RecordingBackend();
    GraphicsDevice device{std::unique_ptr<GraphicsBackend>(backend)};
    SpriteBatch batch{device};
    std::shared_ptr<Texture2D> a = texture(4, 2);
    std::shared_ptr<Texture2D> b = texture(8, 8);

    std::shared_ptr<Texture2D> texture(int32_t width, int32_t height)
    {
        return std::make_shared<Texture2D>(device, width, height, false, SurfaceFormat::Color);
    }
    // Filters the recorded commands down to draws, in the order they were sent. The pointers refer
    // to the backend's own records, so tests collect them after the drawing they want to look at.
    std::vector<const RecordedCommand*> draws() const
    {
        std::vector<const RecordedCommand*> result;
        for (const RecordedCommand& command : backend->commands())
            if (command.kind == RecordedCommand::Kind::draw) result.push_back(&command);
        return result;
    }
    // Each sprite takes four vertices: top-left, top-right, bottom-left, bottom-right. Sprite n of
    // a draw therefore starts at index 4 * n, and its opposite corners are at 4 * n and 4 * n + 3.
    std::span<const VertexPositionColorTexture> vertices(const RecordedCommand& draw) const
    {
        return backend->vertices_of<VertexPositionColorTexture>(draw);
    }
};

// Allows a small error, since rotated corners come from float sines and cosines and miss whole
// pixels slightly.
void expect_position(const VertexPositionColorTexture& v, float x, float y)
{
    EXPECT_NEAR(v.Position.X, x, 1e-4f);
    EXPECT_NEAR(v.Position.Y, y, 1e-4f);
}

}  // namespace

TEST(SpriteBatch, DeferredSendsOneDrawPerRunOfATextureWithTheStatesGivenByIdentity)
{
    Fixture f;
    f.batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend(), SamplerState::LinearClamp(), DepthStencilState::None(),
                  RasterizerState::CullNone(), nullptr, Matrix::Identity());
    f.batch.Draw(f.a, Vector2{0, 0}, Color::White());
    f.batch.Draw(f.a, Vector2{10, 0}, Color::White());
    f.batch.Draw(f.b, Vector2{20, 0}, Color::White());
    f.batch.Draw(f.a, Vector2{30, 0}, Color::White());
    EXPECT_TRUE(f.draws().empty());  // nothing leaves before End
    f.batch.End();

    const auto draws = f.draws();
    // The textures arrive as a, a, b, a. Deferred keeps that order, so the last a cannot join the
    // first two and makes a third draw.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->primitiveCount, 4);  // two sprites, two triangles each
    EXPECT_EQ(draws[0]->state.textures[0], f.a.get());
    EXPECT_EQ(draws[1]->state.textures[0], f.b.get());
    EXPECT_EQ(draws[2]->state.textures[0], f.a.get());
    for (const RecordedCommand* draw : draws) {
        // Compares addresses: the very state objects given to Begin must reach the device, not
        // equal copies.
        EXPECT_EQ(draw->state.blendState, BlendState::AlphaBlend().get());
        EXPECT_EQ(draw->state.samplerStates[0], SamplerState::LinearClamp().get());
        EXPECT_EQ(draw->state.depthStencilState, DepthStencilState::None().get());
        EXPECT_EQ(draw->state.rasterizerState, RasterizerState::CullNone().get());
        EXPECT_EQ(draw->state.shader.vertex, VertexProgram::sprite);
        EXPECT_EQ(draw->state.shader.pixelEffect, nullptr);
    }
    // Pixels of the 800 x 480 back buffer onto clip space, y up.
    const Matrix& matrix = draws[0]->state.shader.spriteTransform;
    EXPECT_EQ(fna::transform(Vector3{0, 0, 0}, matrix), (Vector3{-1, 1, 0}));
    // Two sprites of two triangles, at three indices per triangle, make 12.
    EXPECT_EQ(f.backend->indices_of(*draws[0]).size(), 12u);
    // The 8 x 8 texture drawn at (20, 0) has its bottom-right corner at (28, 8).
    expect_position(f.vertices(*draws[1])[3], 28, 8);
}

TEST(SpriteBatch, SortModesOrderSpritesAndTiesKeepTheDrawingOrder)
{
    struct Case {
        SpriteSortMode mode;
        std::vector<float> expectedX;
    };
    // With depths 0.1, 0.5, 0.9 and 0.5, back to front starts with sprite 2 and ends with sprite
    // 0. Sprites 1 and 3 tie at 0.5 and stay in drawing order in both directions, so the sort has
    // to be stable. Immediate ignores the depths.
    const Case cases[] = {
        {SpriteSortMode::BackToFront, {2, 1, 3, 0}},
        {SpriteSortMode::FrontToBack, {0, 1, 3, 2}},
        {SpriteSortMode::Immediate, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.batch.Begin(c.mode, nullptr);
        const float depths[] = {0.1f, 0.5f, 0.9f, 0.5f};
        // Each sprite's X is its drawing index, so the X read back later tells which sprite it
        // was.
        for (int32_t i = 0; i < 4; ++i)
            f.batch.Draw(f.a, Vector2{static_cast<float>(i), 0}, std::nullopt, Color::White(), 0, {}, {1, 1},
                         SpriteEffects::None, depths[i]);
        f.batch.End();
        // Gathers the sprites across all draws, so the check does not depend on how many draws a
        // mode makes.
        std::vector<float> xs;
        for (const RecordedCommand* draw : f.draws())
            for (size_t sprite = 0; sprite < f.vertices(*draw).size() / 4; ++sprite) xs.push_back(f.vertices(*draw)[sprite * 4].Position.X);
        EXPECT_EQ(xs, c.expectedX) << static_cast<int>(c.mode);
    }

    Fixture f;
    f.batch.Begin(SpriteSortMode::Texture, nullptr);
    f.batch.Draw(f.a, Vector2{}, Color::White());
    f.batch.Draw(f.b, Vector2{}, Color::White());
    f.batch.Draw(f.a, Vector2{}, Color::White());
    f.batch.End();
    EXPECT_EQ(f.draws().size(), 2u);  // the two sprites of `a` meet
}

TEST(SpriteBatch, CornersFollowSourceOriginScaleRotationAndFlips)
{
    Fixture f;
    f.batch.Begin();
    // A 2 x 2 piece of the 4 x 2 texture, its centre placed at (100, 50), scaled 3x and turned a quarter.
    f.batch.Draw(f.a, Vector2{100, 50}, Rectangle{2, 0, 2, 2}, Color{1, 2, 3, 4}, 1.5707964f, {1, 1}, {3, 3},
                 SpriteEffects::FlipHorizontally, 0.25f);
    f.batch.End();
    const auto v = f.vertices(*f.draws()[0]);
    // The corner is (0, 0) less the origin (1, 1), times 3. A quarter turn takes (x, y) to (-y,
    // x), and the position (100, 50) is added last.
    expect_position(v[0], 103, 47);  // top-left corner (-3, -3) turned to (3, -3)
    // The opposite corner (3, 3) turns to (-3, 3), which lands at (97, 53).
    expect_position(v[3], 97, 53);
    EXPECT_EQ(v[0].Position.Z, 0.25f);
    EXPECT_EQ(v[0].Color, (Color{1, 2, 3, 4}));
    // Flipped: the top-left corner shows the source's top-right texel corner.
    EXPECT_EQ(v[0].TextureCoordinate, (Vector2{1, 0}));
    // The source spans x 2 to 4 of a texture 4 wide, so u runs from 0.5 to 1. The flip swaps those
    // two values and leaves the corner positions alone.
    EXPECT_EQ(v[1].TextureCoordinate, (Vector2{0.5f, 0}));
    EXPECT_EQ(v[2].TextureCoordinate, (Vector2{1, 1}));

    f.batch.Begin();
    f.batch.Draw(f.b, Rectangle{10, 20, 30, 40}, Color::White());
    f.batch.End();
    // Index 1, because the first batch's draw is still in the record.
    const auto stretched = f.vertices(*f.draws()[1]);
    expect_position(stretched[0], 10, 20);
    // The rectangle gives a width and height, so the far corner is 10 + 30 and 20 + 40.
    expect_position(stretched[3], 40, 60);
}

TEST(SpriteBatch, DrawCopiesGivesTheSpritesOfADrawPerCopy)
{
    Fixture f;
    const Rectangle source{1, 0, 3, 2};
    const Vector2 scale{1.5f, 0.75f};
    const std::vector<SpriteBatch::Copy> copies{{{3.25f, 1.5f}, Color::White()}, {{-2.0f, 7.125f}, Color{10, 20, 30, 40}}};
    // Runs one batch that differs only in how the copies are drawn. The leading sprite of the
    // other texture gives each batch two draws and puts the copies behind sprites already queued.
    const auto frame = [&](const std::function<void()>& copy_them) {
        f.batch.Begin();
        f.batch.Draw(f.b, Vector2{0, 0}, Color::White());
        copy_them();
        f.batch.End();
    };
    frame([&] {
        for (const SpriteBatch::Copy& copy : copies)
            f.batch.Draw(f.a, copy.position, source, copy.color, 0, {0, 0}, scale, SpriteEffects::None, 0);
    });
    // DrawCopies takes the size on screen instead of a scale: the 3 x 2 source at 1.5 and 0.75
    // becomes 4.5 x 1.5.
    frame([&] { f.batch.DrawCopies(f.a, source, {3 * scale.X, 2 * scale.Y}, copies); });

    const auto draws = f.draws();
    ASSERT_EQ(draws.size(), 4u);
    // Draws 0 and 1 come from separate Draw calls, 2 and 3 from DrawCopies, so partners are two
    // apart.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(draws[i + 2]->state.textures[0], draws[i]->state.textures[0]);
        const auto byDraws = f.vertices(*draws[i]);
        const auto byCopies = f.vertices(*draws[i + 2]);
        ASSERT_EQ(byCopies.size(), byDraws.size());
        // Compares bytes, with no tolerance: both routes must round their floats the same way.
        EXPECT_EQ(std::memcmp(byCopies.data(), byDraws.data(), byDraws.size_bytes()), 0) << "draw " << i;
    }
}

TEST(SpriteBatch, DrawStringPlacesGlyphsByCroppingKerningAndLines)
{
    Fixture f;
    auto glyphs = f.texture(16, 16);
    // 'A' is 4 wide, 'B' 6 wide with a one-pixel crop offset; line spacing 10.
    SpriteFont font(glyphs, {{0, 0, 4, 8}, {4, 0, 6, 8}}, {{0, 0, 4, 8}, {1, 2, 6, 8}}, {U'A', U'B'}, 10, 1.0f,
                    {{0, 4, 0}, {2, 6, 1}}, U'A');
    f.batch.Begin();
    f.batch.DrawString(font, "AB\nB\xC3\xA9", Vector2{100, 200}, Color::White());  // é falls back to 'A'
    f.batch.End();
    const auto draws = f.draws();
    ASSERT_EQ(draws.size(), 1u);
    const auto v = f.vertices(*draws[0]);
    // Four glyphs of four vertices each; the line break adds none.
    ASSERT_EQ(v.size(), 16u);
    expect_position(v[0], 100, 200);      // A
    expect_position(v[4], 108, 202);      // B: 4 (A) + 1 spacing + 2 kerning + 1 crop
    // The line starts again at x 100 with no spacing before its first glyph. Its y is 200 + 10 for
    // the line and 2 for the crop.
    expect_position(v[8], 103, 212);      // second line: B starts at its left bearing 2, crop 1
    expect_position(v[12], 110, 210);     // é as A: after B's 2 + 6 + 1, then spacing 1
    // The wider first line counts: A's 4, spacing 1, then B's 2 + 6 + 1, which makes 14. Two lines
    // of 10 give the height.
    EXPECT_EQ(font.MeasureString("AB\nB"), (Vector2{14, 20}));

    // Without a fallback character, a glyph the font lacks is an error.
    SpriteFont strict(glyphs, {{0, 0, 4, 8}}, {{0, 0, 4, 8}}, {U'A'}, 10, 0, {{0, 4, 0}}, std::nullopt);
    f.batch.Begin();
    EXPECT_THROW(f.batch.DrawString(strict, "AZ", Vector2{}, Color::White()), ArgumentException);
    // The failed call leaves the batch begun, so it still has to be ended.
    f.batch.End();
}

TEST(SpriteBatch, AnEffectRunsEachPassOverTheBatchShader)
{
    Fixture f;
    auto effect = std::make_shared<test_support::DeclaredEffect>(f.device, std::vector<std::string>{},
                                                                  std::vector<test_support::DeclaredEffect::Technique>{
                                                                      {"Blur", {"P0", "P1"}}});
    // Null states stand for defaults, which is why the sampler is expected to be LinearClamp
    // below.
    f.batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), nullptr, nullptr, nullptr, effect);
    f.batch.Draw(f.a, Vector2{}, Color::White());
    f.batch.End();
    const auto draws = f.draws();
    // One sprite drawn once for each of the effect's two passes.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->state.shader.pixelEffect, effect.get());
    EXPECT_EQ(draws[0]->state.shader.pass, 0);
    EXPECT_EQ(draws[1]->state.shader.pass, 1);
    EXPECT_EQ(draws[1]->state.shader.vertex, VertexProgram::sprite);  // the pass keeps the batch's vertex stage
    EXPECT_EQ(draws[1]->state.samplerStates[0], SamplerState::LinearClamp().get());
}

TEST(SpriteBatch, ChangingTheEffectSendsWhatWasDrawnBeforeOnlyWhenASpriteFollows)
{
    Fixture f;
    auto effect = std::make_shared<test_support::DeclaredEffect>(f.device, std::vector<std::string>{},
                                                                  std::vector<test_support::DeclaredEffect::Technique>{
                                                                      {"Only", {"P0"}}});
    f.batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend(), nullptr, nullptr, nullptr);
    // The nulls given to Begin are compared as the defaults they stand for, so asking with the
    // actual states matches.
    EXPECT_TRUE(f.batch.IsBegunWith(SpriteSortMode::Deferred, BlendState::AlphaBlend(), SamplerState::LinearClamp(),
                                    DepthStencilState::None(), RasterizerState::CullCounterClockwise(), Matrix::Identity()));
    f.batch.Draw(f.a, Vector2{0, 0}, Color::White());
    f.batch.SetEffect(effect);
    // This reports the effect of the sprites waiting in the queue, not the one set last; the two
    // differ until the next sprite.
    EXPECT_EQ(f.batch.QueuedEffect(), nullptr);  // the plain sprite is still queued
    f.batch.Draw(f.a, Vector2{10, 0}, Color::White());
    EXPECT_EQ(f.draws().size(), 1u);  // the plain sprite left as the effect's first came
    EXPECT_EQ(f.batch.QueuedEffect(), effect.get());
    // Back and forth with nothing drawn between: one run.
    f.batch.SetEffect(nullptr);
    // The effect is compared when a sprite arrives, so this detour leaves the queue whole and the
    // next sprite joins the one at x 10. Those two make the 4 primitives checked below.
    f.batch.SetEffect(effect);
    f.batch.Draw(f.a, Vector2{20, 0}, Color::White());
    f.batch.SetEffect(nullptr);
    // This sprite comes without the effect, so the effect's run goes out ahead of it.
    f.batch.Draw(f.b, Vector2{30, 0}, Color::White());
    f.batch.End();

    const auto draws = f.draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->state.shader.pixelEffect, nullptr);
    EXPECT_EQ(draws[1]->state.shader.pixelEffect, effect.get());
    EXPECT_EQ(draws[1]->primitiveCount, 4);
    EXPECT_EQ(draws[2]->state.shader.pixelEffect, nullptr);
    EXPECT_EQ(draws[2]->state.textures[0], f.b.get());
}

TEST(SpriteBatch, EachBeginTakesAStampNoOtherBeginOfAnyBatchHasTaken)
{
    Fixture f;
    SpriteBatch other{f.device};
    // Zero means the batch is not begun, and End brings it back to that.
    EXPECT_EQ(f.batch.BeginStamp(), 0u);
    f.batch.Begin();
    const uint64_t first = f.batch.BeginStamp();
    EXPECT_NE(first, 0u);
    f.batch.Draw(f.a, Vector2{0, 0}, Color::White());
    f.batch.SetEffect(nullptr);
    EXPECT_EQ(f.batch.BeginStamp(), first);  // drawing and effects keep it
    // Both batches are open at once, so their stamps must differ even while neither has ended.
    other.Begin();
    const uint64_t others = other.BeginStamp();
    EXPECT_NE(others, first);
    other.End();
    f.batch.End();
    EXPECT_EQ(f.batch.BeginStamp(), 0u);
    f.batch.Begin();
    // Beginning again must not reuse the batch's own earlier stamp, nor the one the other batch
    // took in between.
    for (const uint64_t taken : {uint64_t{0}, first, others}) EXPECT_NE(f.batch.BeginStamp(), taken);
    f.batch.End();
}

TEST(SpriteBatch, MisuseAndAnEmptyViewport)
{
    Fixture f;
    // The full message is compared, so its wording is part of what callers can rely on.
    EXPECT_EQ(test_support::message_of<InvalidOperationException>([&] { f.batch.Draw(f.a, Vector2{}, Color::White()); }),
              "Draw was called, but Begin has not yet been called. Begin must be called successfully before you can call Draw.");
    EXPECT_THROW(f.batch.End(), InvalidOperationException);
    f.batch.Begin();
    EXPECT_THROW(f.batch.Begin(), InvalidOperationException);
    // A refused texture does not end the batch, and the End below still succeeds.
    EXPECT_THROW(f.batch.Draw(nullptr, Vector2{}, Color::White()), ArgumentNullException);
    f.batch.End();

    // With a back buffer of no size there is nothing to draw on: the batch accepts the sprite and
    // ends without an error, but no draw is sent.
    f.device.reset_back_buffer(0, 0, false);
    f.batch.Begin();
    f.batch.Draw(f.a, Vector2{}, Color::White());
    f.batch.End();
    EXPECT_TRUE(f.draws().empty());
}

TEST(SpriteBatch, ASteadyFrameAllocatesNothing)
{
    Fixture f;
    const auto frame = [&] {
        f.batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend(), SamplerState::LinearClamp(),
                      DepthStencilState::None(), RasterizerState::CullNone());
        // Every hundredth sprite uses the other texture, so each hundred splits into a run of 99
        // and a run of 1.
        for (int32_t i = 0; i < 10000; ++i)
            f.batch.Draw(i % 100 == 99 ? f.b : f.a, Vector2{static_cast<float>(i % 800), 3}, Color::White());
        f.batch.End();
        f.device.Present();
    };
    frame();
    frame();  // both recorded frames have grown
    // Starts counting only after the warm-up frames, so the buffers they grew are not counted
    // against the third.
    AllocationCounter counter;
    frame();
    EXPECT_EQ(counter.count(), 0u);
    // 10000 sprites make 100 groups of two runs, or 200 draws. The exact total also shows that
    // nothing besides draws was recorded in the frame.
    EXPECT_EQ(f.backend->presented_commands().size(), 200u);
}

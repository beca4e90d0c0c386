// A held run of draws reaches the device before anything that could change
// what it draws or where it falls in the order, once, and only on the thread
// that holds it.
#include "framework/framework_effect.h"
#include "framework/framework_pending_draws.h"
#include "framework/framework_recording_backend.h"
#include "framework/framework_texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace fna;

namespace {

// Draws one triangle when flushed, so the order of the device's commands
// shows where the run landed.
class HeldTriangle final : public PendingDraws {
public:
    explicit HeldTriangle(GraphicsDevice& device) : _device(device) {}
    // A count rather than a flag, so a run that is drawn a second time shows up as 2.
    void flush() override
    {
        ++flushes;
        const VertexPositionColor triangle[3] = {};
        _device.DrawUserPrimitives(PrimitiveType::TriangleList, triangle, 0, 1);
    }
    int32_t flushes = 0;

private:
    GraphicsDevice& _device;
};

struct Device {
    // Declared before the device, because the device's initialiser takes ownership of this
    // pointer. The raw copy lets a test read the recorded commands for as long as the device
    // lives.
    RecordingBackend* backend = new RecordingBackend();
    GraphicsDevice device{std::unique_ptr<GraphicsBackend>(backend)};
};

}  // namespace

TEST(PendingDraws, EveryCallThatCouldChangeTheRunDrawsItFirstAndOnce)
{
    Device d;
    GraphicsDevice& device = d.device;
    auto texture = std::make_shared<Texture2D>(device, 1, 1, false, SurfaceFormat::Color);
    EffectParameter parameter("Color");
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"clear", [&] { device.Clear(Color::Black()); }},
        {"blend", [&] { device.set_BlendState(BlendState::Additive()); }},
        {"sampler", [&] { device.set_SamplerState(0, SamplerState::PointClamp()); }},
        {"texture slot", [&] { device.set_Texture(1, texture); }},
        {"target", [&] { device.SetRenderTarget(nullptr); }},
        {"viewport", [&] { device.set_Viewport(Viewport(0, 0, 10, 10)); }},
        {"scissor", [&] { device.set_ScissorRectangle({0, 0, 10, 10}); }},
        {"sprite shader", [&] { device.apply_sprite_shader(Matrix::Identity()); }},
        {"parameter", [&] { parameter.SetValue(Vector4{1, 1, 1, 1}); }},
        {"texture content", [&] { texture->SetData(0, std::vector<uint8_t>(4)); }},
        {"present", [&] { device.Present(); }},
    };
    for (const auto& [name, call] : calls) {
        // A new run per call starts the count at 0. Each call has to leave nothing held, since
        // this run goes out of scope at the end of the iteration.
        HeldTriangle run(device);
        hold_pending_draws(run);
        // Becomes the index of the first command the call adds. For the clear that is the run's
        // draw, with the clear itself at before + 1, hence the two extra commands.
        const size_t before = d.backend->commands().size();
        call();
        EXPECT_EQ(run.flushes, 1) << name;
        EXPECT_EQ(held_pending_draws(), nullptr) << name;
        if (std::string(name) == "clear") {
            ASSERT_EQ(d.backend->commands().size(), before + 2);
            EXPECT_EQ(d.backend->commands()[before].kind, RecordedCommand::Kind::draw) << "the run comes before the clear";
        }
        // Repeated with nothing held, the same call must not draw the old run again.
        call();
        EXPECT_EQ(run.flushes, 1) << name;
    }
}

TEST(PendingDraws, AnotherRunOrAnotherThreadLeavesTheHeldOneAlone)
{
    Device d;
    HeldTriangle first(d.device), second(d.device);
    hold_pending_draws(first);
    // Holding the run that is already held counts as no change, so it is not flushed.
    hold_pending_draws(first);
    EXPECT_EQ(first.flushes, 0);
    // The held run belongs to the thread that held it. Here neither a parameter change nor an
    // explicit flush finds one, and the join ends this work before the count is read.
    std::thread([] {
        EffectParameter parameter("Alpha");
        parameter.SetValue(0.5f);
        flush_pending_draws();
    }).join();
    EXPECT_EQ(first.flushes, 0);
    // Only one run is held at a time, so a different one pushes the first out to the device.
    hold_pending_draws(second);
    EXPECT_EQ(first.flushes, 1);
    EXPECT_EQ(held_pending_draws(), &second);
    flush_pending_draws();
    EXPECT_EQ(second.flushes, 1);
}

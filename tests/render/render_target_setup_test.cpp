/*
 * Checks how render target sizes are derived and when targets are remade. A wanted size comes from
 * the screen, the scaling and the forced aspect, and is then clamped to what the device can make.
 * The setup functions keep, replace or dispose the caller's target to match.
 */
#include "render/render_target_setup.h"

#include "framework/graphics_host.h"

#include <gtest/gtest.h>

namespace {

using render_targets::clamp_render_target_size;
using Quality = Configuration::EffectQualityEnum;

// Shrinking keeps the aspect: 9000 x 100 becomes 8192 wide and 100 * 8192 / 9000 = 91 high.
// Raising a side to the minimum of 16 does not: 10 x 4000 keeps its height.
TEST(RenderTargetSize, ClampsBothSidesToTheDeviceMaximumKeepingTheAspect)
{
    const struct {
        IntVec2 wanted;
        IntVec2 made;
    } cases[] = {
        {{10, 4000}, {16, 4000}},
        {{9000, 100}, {8192, 91}},
        {{100, 9000}, {91, 8192}},            // a tall target fits too
        {{2000000000, 2000000000}, {8192, 8192}},  // max x height needs 64 bits
        {{0, 0}, {16, 16}},
        {{-5, 300}, {16, 300}},
        {{1920, 1080}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        const IntVec2 made = clamp_render_target_size(c.wanted, 8192);
        EXPECT_EQ(made.x, c.made.x) << c.wanted.x << " x " << c.wanted.y;
        EXPECT_EQ(made.y, c.made.y) << c.wanted.x << " x " << c.wanted.y;
    }
}

TEST(RenderTargetSize, MainTargetFollowsScalingAndForcedAspect)
{
    EXPECT_EQ(render_targets::main_render_target_size({1920, 1080}, false, 50), IntVec2(960, 540));
    // The forced aspect is 16:9, so the width follows from the height: 1080 * 16 / 9 = 1920.
    EXPECT_EQ(render_targets::main_render_target_size({2560, 1080}, true, 100), IntVec2(1920, 1080));
    EXPECT_EQ(render_targets::main_render_target_size({2560, 1080}, false, 100), IntVec2(2560, 1080));
    // Hand-edited settings give a size the clamp accepts, never an overflow.
    EXPECT_EQ(render_targets::main_render_target_size({1920, 1080}, false, 0), IntVec2(0, 0));
    EXPECT_EQ(render_targets::main_render_target_size({1920, 1080}, false, -40), IntVec2(0, 0));
    EXPECT_EQ(render_targets::main_render_target_size({1920, 1080}, false, 100000), IntVec2(1920000, 1080000));
    EXPECT_EQ(clamp_render_target_size(IntVec2(1920000, 1080000), 8192), IntVec2(8192, 4608));
}

TEST(RenderTargetSetup, KeepsATargetOfTheSameSizeAndRemakesAnother)
{
    std::shared_ptr<fna::RenderTarget2D> target;
    render_targets::setup_render_target(target, {64, 32});
    // Holds a second reference, so the old target can still be asked whether it was disposed after
    // being replaced.
    const auto first = target;
    render_targets::setup_render_target(target, {64, 32});
    EXPECT_EQ(target, first);
    render_targets::setup_render_target(target, {128, 32});
    EXPECT_NE(target, first);
    EXPECT_TRUE(first->IsDisposed());
    EXPECT_EQ(target->Width(), 128);
}

TEST(RenderTargetSetup, ScalableTargetsFollowTheirQuality)
{
    std::shared_ptr<fna::RenderTarget2D> target;
    bool enabled = true;
    // The three numbers divide the full size; high uses the middle one, 1920 / 2 = 960.
    render_targets::setup_scalable_rendertarget(enabled, target, {1920, 1080}, Quality::high, 1, 2, 8, false, false);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(target->Width(), 960);

    // Shadow off but the blob forced on: the low divisor.
    render_targets::setup_scalable_rendertarget(enabled, target, {1920, 1080}, Quality::off, 1, 2, 8, false, true);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(target->Width(), 240);
    EXPECT_EQ(target->Height(), 135);

    // Switched off with the first flag set, a target 32 wide remains although the effect is
    // disabled.
    render_targets::setup_scalable_rendertarget(enabled, target, {1920, 1080}, Quality::off, 1, 4, 16, true, false);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(target->Width(), 32);

    const auto kept = target;
    render_targets::setup_scalable_rendertarget(enabled, target, {1920, 1080}, Quality::off, 1, 2, 8, false, false);
    // The target is disposed but the pointer is not reset, so a non-null pointer alone does not
    // mean a usable target.
    EXPECT_EQ(target, kept);
    EXPECT_TRUE(kept->IsDisposed());
}

}  // namespace

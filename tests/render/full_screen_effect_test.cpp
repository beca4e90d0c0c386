// Full-screen effect curves: shake by style, setting and pause; lighting,
// overlay and zoom over an instance's remaining time.
#include "schema/full_screen_effect_data.h"

#include "render/view_links.h"
#include "support/presentation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Style = FullScreenEffectData::shakeStyle;
using Zoom = FullScreenEffectData::zoomStyle;
using Shake = Configuration::ScreenShakeEnum;

// Curves are called with the time an instance has left, so a value equal to the duration means the
// start and 0 means the end. They also read the shake setting, the pause state and the view's
// animation time, which the tests set globally.
class FullScreenEffect : public PresentationTest {
protected:
    void TearDown() override
    {
        // Puts the plain links back, as a test may have installed Paused and later tests would
        // otherwise run as if paused.
        install_view_links(std::make_unique<ViewLinks>());
        PresentationTest::TearDown();
    }

    struct Paused : ViewLinks {
        bool pause_stack_empty() const override { return false; }
    };

    // With distance 10 and duration 1, the time left is also the fraction left, and an expected
    // length divided by 10 is the shake's strength.
    static FullScreenEffectData shake(Style style, float distance = 10.0f, float duration = 1.0f)
    {
        FullScreenEffectData effect;
        effect.style = style;
        effect.screenShakeDistance = distance;
        effect.duration = duration;
        return effect;
    }

    // Omni shakes are checked by length alone, so the tests make no claim about their direction.
    static float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST_F(FullScreenEffect, TheSettingAndThePauseDecideFirst)
{
    FullScreenEffectData omni = shake(Style::omni);
    program::config->screenShake = Shake::none;
    // Runs from 0 through omniRampUp by number, so a style placed after it in the enum would not
    // be covered.
    for (int32_t style = 0; style <= static_cast<int32_t>(Style::omniRampUp); ++style)
        EXPECT_EQ(shake(static_cast<Style>(style)).get_screen_shake_vector(0.5f), Vec2::zero) << style;

    program::config->screenShake = Shake::slamsAndStarMoves;
    // This setting cuts the full shake of 10 to 0.33 of its size, and drops a decorative effect
    // altogether.
    EXPECT_NEAR(length(omni.get_screen_shake_vector(1.0f)), 3.3f, 1e-5f);
    omni.isDecorative = true;
    EXPECT_EQ(omni.get_screen_shake_vector(1.0f), Vec2::zero);

    program::config->screenShake = Shake::all;
    install_view_links(std::make_unique<Paused>());
    view->animationTime = 1.25f;  // a quarter of the wave's period
    EXPECT_EQ(shake(Style::omni).get_screen_shake_vector(1.0f), Vec2::zero);
    EXPECT_EQ(shake(Style::vertical).get_screen_shake_vector(1.0f), Vec2::zero);
    // The ocean waves ignore the pause and follow the animation time: a quarter period in, the
    // wave is at its peak, the full distance of 10.
    EXPECT_EQ(shake(Style::oceanWaves).get_screen_shake_vector(1.0f), (Vec2{0.0f, 10.0f}));
}

TEST_F(FullScreenEffect, ShakesFollowTheirStyle)
{
    EXPECT_NEAR(length(shake(Style::omni).get_screen_shake_vector(1.0f)), 10.0f, 1e-5f);
    EXPECT_EQ(shake(Style::omni).get_screen_shake_vector(0.0f), Vec2::zero);
    // Rising and falling, this style peaks with half the time left. Ramping up only, 0.25 left
    // means 0.75 elapsed, hence 7.5 on the next line.
    EXPECT_NEAR(length(shake(Style::omniRampUpDown).get_screen_shake_vector(0.5f)), 10.0f, 1e-5f);
    EXPECT_NEAR(length(shake(Style::omniRampUp).get_screen_shake_vector(0.25f)), 7.5f, 1e-5f);
    EXPECT_EQ(shake(Style::omni).get_screen_shake_vector(-0.1f), Vec2::zero);

    // From a whole number of frames the cosine cycles through 1, 0, -1, 0.
    const FullScreenEffectData vertical = shake(Style::vertical, 10.0f, 1.0f);
    const float t = 1.0f;
    EXPECT_FLOAT_EQ(vertical.get_screen_shake_vector(t).y, -10.0f);
    // One frame of 1/60 further on the cosine has gone from 1 to 0. The tolerance is wider here
    // because 1/60 has no exact float value.
    EXPECT_NEAR(vertical.get_screen_shake_vector(t - 1.0f / 60.0f).y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shake(Style::horizontal).get_screen_shake_vector(t).x, 10.0f);
    // 10 x 0.25 x sin(0.75 pi) is about 1.77; the forward bounce below gives the same amount along
    // x.
    EXPECT_NEAR(shake(Style::verticalBounce).get_screen_shake_vector(0.5f).y, 10.0f * 0.25f * std::sin(0.75f * 3.1415927f),
                1e-5f);
    EXPECT_NEAR(shake(Style::forwardBounce).get_screen_shake_vector(0.5f).x, 2.5f * std::sin(0.75f * 3.1415927f), 1e-5f);
    // A value outside the enum yields no shake instead of an error.
    EXPECT_EQ(shake(static_cast<Style>(42)).get_screen_shake_vector(0.5f), Vec2::zero);
}

TEST_F(FullScreenEffect, ALoopingOrInstantEffectShakesAsAtItsStart)
{
    // With a duration of 1, a negative time left gives no shake. With -1 or 0 the time is
    // disregarded and the full 10 comes back.
    for (float duration : {-1.0f, 0.0f})
        EXPECT_NEAR(length(shake(Style::omni, 10.0f, duration).get_screen_shake_vector(-3.0f)), 10.0f, 1e-5f);
    FullScreenEffectData looping = shake(Style::omni, 10.0f, -1.0f);
    looping.darkenScreen = Color_s::red;
    looping.brightenScreen = Color_s::blue;
    looping.zoomFactor = 2.0f;
    // Only the shake survives looping: colours and a zoom of 2 are set, yet lighting, overlay and
    // zoom stay neutral.
    EXPECT_EQ(looping.get_screen_lighting(0.5f), Color_s::white);
    EXPECT_EQ(looping.get_screen_colorOverlay(0.5f), Color_s::transparent);
    EXPECT_EQ(looping.get_screen_zoom(0.5f, 1.0f), 1.0f);
}

TEST_F(FullScreenEffect, LightingOverlayAndZoomFollowTheRemainingTime)
{
    FullScreenEffectData effect;
    effect.duration = 2.0f;
    effect.darkenScreen = Color_s::red;
    effect.brightenScreen = Color_s{200, 100, 50, 255};
    EXPECT_EQ(effect.get_screen_lighting(1.0f), Color_s::red);
    EXPECT_EQ(effect.get_screen_lighting(-0.1f), Color_s::white);
    EXPECT_EQ(effect.get_screen_colorOverlay(-0.1f), Color_s::transparent);
    EXPECT_EQ(effect.get_screen_colorOverlay(2.0f), Color_s::transparent);  // fading in: nothing yet
    // Half the time is gone, so each channel is halved, alpha included: 255 becomes 127.5 and is
    // cut to 127.
    EXPECT_EQ(effect.get_screen_colorOverlay(1.0f), (Color_s{100, 50, 25, 127}));
    effect.brightToDark = true;
    // Turned round, the overlay starts at full strength, where it was transparent at the same
    // moment before.
    EXPECT_EQ(effect.get_screen_colorOverlay(2.0f), (Color_s{200, 100, 50, 255}));

    effect.zoomRamp = Zoom::zoomInOut;
    effect.zoomFactor = 1.2f;
    // In and out peaks at the midpoint, 1 of 2 left, and is back at the base zoom of 1 at both
    // ends.
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(1.0f, 1.0f), 1.2f);
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(2.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(0.0f, 1.0f), 1.0f);
    effect.zoomRamp = Zoom::zoomIn;
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(2.0f, 1.0f), 1.2f);
    effect.zoomRamp = Zoom::zoomOut;
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(0.0f, 1.0f), 1.2f);
    effect.zoomRamp = Zoom::constant;
    effect.zoomSmoothness = 0.5f;
    // A smoothness of 0.5 takes half the step from 1 to 1.2, giving 1.1.
    EXPECT_FLOAT_EQ(effect.get_screen_zoom(1.0f, 1.0f), 1.1f);
}

TEST_F(FullScreenEffect, ADefaultRecordChangesNothing)
{
    const FullScreenEffectData effect;
    // One time past the end, one at it and one before it, so that neutral results do not depend on
    // the effect having run out.
    for (float t : {-1.0f, 0.0f, 0.5f}) {
        EXPECT_EQ(effect.get_screen_shake_vector(t), Vec2::zero);
        EXPECT_EQ(effect.get_screen_lighting(t), Color_s::white);
        EXPECT_EQ(effect.get_screen_colorOverlay(t), Color_s::transparent);
        EXPECT_EQ(effect.get_screen_zoom(t, 1.0f), 1.0f);
    }
}

}  // namespace

/*
 * Checks the gamma derived from the player's setting, multiplied by the decor and config factors
 * outside the pause.
 */
#include "render/presentation.h"

#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PresentationGamma, FollowsTheSettingAndTheDecorOutsideThePause)
{
    EXPECT_FLOAT_EQ(presentation::presentation_gamma(100, nullptr, nullptr, false), 1.0f);
    // The values fit 1.41 raised to (setting - 100) / 50: 150 gives 1.41 and 0 gives 1 / 1.41
    // squared.
    EXPECT_NEAR(1.0f / presentation::presentation_gamma(150, nullptr, nullptr, false), 0.70921987f, 1e-6);
    EXPECT_NEAR(presentation::presentation_gamma(0, nullptr, nullptr, false), 1.0 / (1.41 * 1.41), 1e-6);

    PostFxSetting decor;
    decor.enableGamma = true;
    decor.gamma = 2.0f;
    PostFxSetting config;
    config.enableGamma = true;
    config.gamma = 1.5f;
    // Both factors multiply, 2.0 * 1.5 = 3.0; the pause ignores them.
    EXPECT_FLOAT_EQ(presentation::presentation_gamma(100, &decor, &config, false), 3.0f);
    EXPECT_FLOAT_EQ(presentation::presentation_gamma(100, &decor, &config, true), 1.0f);
    config.enableGamma = false;
    EXPECT_FLOAT_EQ(presentation::presentation_gamma(100, &decor, &config, false), 2.0f);

    // Hand-edited extremes stay finite and positive.
    for (const int32_t setting : {-2147483647, -100000, 100000, 2147483647}) {
        const float gamma = presentation::presentation_gamma(setting, nullptr, nullptr, false);
        // The reciprocal is checked too, since a gamma can be positive and finite yet so small
        // that its reciprocal overflows.
        EXPECT_TRUE(std::isfinite(gamma) && gamma > 0 && std::isfinite(1.0f / gamma)) << setting;
    }
}

}  // namespace

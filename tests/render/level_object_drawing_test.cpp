// How activables show: the fade-in while appearing and the bonus icon's
// bob, growth, rise and fade.
#include "gameplay/objects/activable_instance.h"
#include "render/level_object_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using level_object_drawing::activable_opacity;
using level_object_drawing::bonus_icon_look;
using S = ActivableInstance::StateEnum;

TEST(ActivableDrawing, AnAppearingActivableFadesInToTwoThirdsAndAZeroDurationDrawsOpaque)
{
    ActivableInstance activable;
    activable.spawnTimer = 0;
    EXPECT_EQ(activable_opacity(activable, 30), 1.0f);
    activable.spawnTimer = 30;
    EXPECT_FLOAT_EQ(activable_opacity(activable, 30), 0.0f);
    activable.spawnTimer = 15;
    EXPECT_FLOAT_EQ(activable_opacity(activable, 30), 0.33f);
    EXPECT_EQ(activable_opacity(activable, 0), 1.0f);
}

TEST(ActivableDrawing, TheIconBobsThenGrowsRisesAndFadesAsItsDispenserGoes)
{
    ActivableInstance activable;
    activable.state = S::idle;
    // A quarter of the 5-second period: the top of the bob.
    const auto still = bonus_icon_look(activable, 0.0f, 1.25f);
    EXPECT_FLOAT_EQ(still.offset.y, 1.9f);
    EXPECT_FLOAT_EQ(still.scale.x, 1.0f);
    EXPECT_EQ(still.color, Color_s::white);

    activable.state = S::destroyingFromActivation;
    struct Case {
        float t;
        float alpha;
        float scale;
        float height;
    };
    // Opaque through the first half, fading over the second; the bob at 0.
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f, 1.8f}, Case{0.5f, 1.0f, 1.75f, 1.925f}, Case{0.75f, 0.5f, 1.9375f, 2.08125f},
                          Case{1.0f, 0.0f, 2.0f, 2.3f}}) {
        const auto look = bonus_icon_look(activable, c.t, 0.0f);
        EXPECT_NEAR(look.color.a / 255.0f, c.alpha, 0.01f) << c.t;
        EXPECT_FLOAT_EQ(look.scale.y, c.scale) << c.t;
        EXPECT_FLOAT_EQ(look.offset.y, c.height) << c.t;
    }

    activable.state = S::destroying;
    const auto shrinking = bonus_icon_look(activable, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(shrinking.scale.x, 0.75f);
    EXPECT_FLOAT_EQ(shrinking.offset.y, 1.8f);
}

}  // namespace

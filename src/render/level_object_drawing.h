#pragma once
// Drawing balls and activables in the gameplay view: a ball's sprite turned
// by its swing with its shadow blob under the ball's centre; an activable's
// sprite fading in while it appears, and a dispenser's bonus icon bobbing
// above it, growing, rising and fading while it goes. A draw reads the
// objects and changes none of their simulated fields (the icon sprite is
// made and advanced by the simulation), so a drawn game steps exactly as an
// undrawn one.
//
// LevelObjectDrawable is such an object (or a robot part, drawn by
// render/robot_drawing.h) as the view's sorted lists hold it: ordered and
// bounded as its sprite.
//
// Main thread, inside a view's draw.

#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "render/slope_position.h"
#include "sprites/render_style_enum.h"
#include "sprites/sorted_drawable.h"

class ActivableInstance;
class BallInstance;
class PhysicalObjectBase;

namespace level_object_drawing {

// The activable sprite's opacity: 1, or while it appears
// (1 - spawnTimer / duration) x 0.66; a duration of 0 or below draws it opaque.
float activable_opacity(const ActivableInstance& activable, int32_t appearanceDuration);

// How the bonus icon shows: its offset above the activable, scale and tint.
struct IconLook {
    Vec3 offset;
    Vec2 scale{1, 1};
    Color_s color = Color_s::white;
};
// `t` is how far the activable's current animation has played (0 to 1), used
// while it is destroyed; `animationTime` the view's clock in seconds.
IconLook bonus_icon_look(const ActivableInstance& activable, float t, float animationTime);

void draw_activable(ActivableInstance& activable, RenderStyleEnum style, bool flag);
void draw_ball(BallInstance& ball, RenderStyleEnum style, bool flag);

}  // namespace level_object_drawing

class LevelObjectDrawable final : public ISortedDrawable, public ISlopePositioned {
public:
    explicit LevelObjectDrawable(PhysicalObjectBase& object) : _object(&object) {}

    void draw(RenderStyleEnum style, bool flag) override;
    float DrawOrder() const override;
    float GameplayPlaneDrawOrder() const override;
    float Slope() const override;
    BoundingBox2d_s Bounds() const override;
    DetailEnum IsDetail() const override;
    // Placed by its sprite next to a sloped neighbour.
    float SlopeX() const override;

private:
    PhysicalObjectBase* _object;
};

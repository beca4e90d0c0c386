#pragma once
// Drawing level objects in the gameplay view: a ball's sprite turned by its
// swing with its shadow blob under the ball's centre; an activable's sprite
// fading in while it appears, and a dispenser's bonus icon bobbing above it,
// growing, rising and fading while it goes; a destroyable shaken sideways
// while frozen by a hit and fading in while it appears; a thrown pickup with
// its shadow blob shrinking and darkening with height; a pickup on the
// ground in its lighting and, as a free-training marker, its team colour. A draw reads the
// objects and changes none of their simulated fields (the icon sprite is
// made and advanced by the simulation), so a drawn game steps exactly as an
// undrawn one.
//
// LevelObjectDrawable is such an object (or a robot part, drawn by
// render/robot_drawing.h) as the view's sorted lists hold it: ordered and
// bounded as its sprite (a destroyable's gameplay-plane order moved by its
// asset's sorting offset).
//
// Main thread, inside a view's draw.

#include "core/color.h"
#include "core/fix.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "render/slope_position.h"
#include "sprites/render_style_enum.h"
#include "sprites/sorted_drawable.h"

class ActivableInstance;
class BallInstance;
class DestroyableObjectInstance;
class PhysicalObjectBase;
class PickupInstance;
class ThrownPickup;

namespace level_object_drawing {

// The activable sprite's opacity: 1, or while it appears
// (1 - spawnTimer / duration) x 0.66; a duration of 0 or below draws it opaque.
float activable_opacity(const ActivableInstance& activable, int32_t appearanceDuration);
// An appearing object's opacity: 1, or while `timer` runs (1 - timer /
// duration) x 0.66; a duration of 0 or below draws it opaque.
float fade_in_opacity(int32_t timer, int32_t duration);
// The sideways shake of an object frozen by a hit: the vibration distance
// times 0, 1, 2, 1 as the whole frames of the freeze run down.
Vec3 hit_freeze_shake(Fix hitFreezeTimer);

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
void draw_destroyable(DestroyableObjectInstance& destroyable, RenderStyleEnum style);
// A free-training spawner marker's team colour (white outside free training
// and for a team the training settings do not give as 0 to 5).
Color_s pickup_color(PickupInstance& pickup);
// Lying on the ground a pickup takes the pickups' lighting, and one that
// must not show mirrored there cancels its flip.
void draw_pickup(PickupInstance& pickup, RenderStyleEnum style, bool flag);
void draw_thrown_pickup(ThrownPickup& thrown, RenderStyleEnum style, bool flag);

}  // namespace level_object_drawing

class LevelObjectDrawable final : public ISortedDrawable, public ISlopePositioned {
public:
    explicit LevelObjectDrawable(PhysicalObjectBase& object) : _object(&object) {}

    // Whether the view draws `object` through such a drawable (balls,
    // activables, robot parts, destroyables, thrown pickups) rather than as
    // its plain sprite.
    static bool draws_itself(const PhysicalObjectBase& object);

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

// A ground pickup as the view's sorted lists hold it: ordered and bounded as
// its own sprite and placed by its x next to a sloped neighbour, drawn by
// draw_pickup.
class PickupDrawable final : public ISortedDrawable, public ISlopePositioned {
public:
    explicit PickupDrawable(PickupInstance& pickup) : _pickup(&pickup) {}

    void draw(RenderStyleEnum style, bool flag) override;
    float DrawOrder() const override { return sprite().DrawOrder(); }
    float GameplayPlaneDrawOrder() const override { return sprite().GameplayPlaneDrawOrder(); }
    float Slope() const override { return sprite().Slope(); }
    BoundingBox2d_s Bounds() const override { return sprite().Bounds(); }
    DetailEnum IsDetail() const override { return sprite().IsDetail(); }
    float SlopeX() const override;

private:
    const ISortedDrawable& sprite() const;
    PickupInstance* _pickup;
};

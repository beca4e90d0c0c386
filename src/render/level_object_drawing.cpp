/*
 * Turns level objects into sprite_drawing calls, with one draw function for each kind handled
 * here. LevelObjectDrawable::draw finds the kind by a chain of exact_cast tests and hands over to
 * the matching function, robot parts going to robot_drawing; PickupDrawable goes straight to
 * draw_pickup. Fades, shake, icon look and tint come from small functions that turn timers and
 * state into numbers. Shadow blobs are an extra draw made in the shadow style, after the sprite's
 * own. Size and opacity factors come from the graphics config, with static defaults when there is
 * none.
 */
#include "render/level_object_drawing.h"

#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/pickup_preview.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/survival/survival_bonuses.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/robot_drawing.h"
#include "render/shadow_blob_drawing.h"
#include "render/sprite_drawing.h"
#include "render/view_settings.h"
#include "schema/gameplay_config_data.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_global_state.h"
#include "schema/pickup_data.h"
#include "platform/online/global_state.h"

#include <algorithm>
#include <cmath>

namespace level_object_drawing {
namespace {

using State = ActivableInstance::StateEnum;

constexpr float iconHeight = 1.8f;
constexpr float twoPi = 6.28318530718f;

const GraphicsConfigData& graphics_config()
{
    // The static defaults stand in while no config is available, so callers can read factors
    // without a null test.
    static const GraphicsConfigData defaults;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    return config ? *config : defaults;
}

// The shadow blob of `size` on the ground under `centre`, its opacity from
// the object's height `height`.
void draw_blob_shadow(Vec3 centre, Vec2 size, float height)
{
    const GraphicsConfigData& graphics = graphics_config();
    float opacity = 1.0f;
    // With shadows off the blob is fully opaque. Otherwise the opacity runs in a line through the
    // base value at height 0 and the in-air value at height 1, and on beyond that until the clamp:
    // base 0.4 and in-air 0.5 give 0.6 at height 2.
    if (view_gfx().shadowQuality != Configuration::EffectQualityEnum::off)
        opacity = std::clamp((graphics.shadowOpacityInAir - graphics.shadowOpacityBase) * height + graphics.shadowOpacityBase,
                             0.0f, 1.0f);
    shadow_blob_drawing::draw(centre, size, opacity);
}

void draw_ball_shadow(BallInstance& ball)
{
    const GraphicsConfigData& graphics = graphics_config();
    const Vec3 centre = ball.BallPosition().obsolete_float();
    const FixVec2 scale = ball.get_Scale();
    // The in-air factor is the blob's size at height 1, and the line goes on from there: 0.8 gives
    // 1 on the ground, 0.8 at height 1 and 0 from height 5 up. The clamp stops a negative size
    // high up and, for factors above 1, growth past double.
    const float k = std::clamp((graphics.shadowShrinkInAir - 1) * centre.y + 1, 0.0f, 2.0f);
    const Vec2 size{static_cast<float>(scale.x) * 2 * graphics.shadowScaleFactor.x * k,
                    graphics.zxVisualRatio * static_cast<float>(scale.y) * 2 * graphics.shadowScaleFactor.y * k};
    draw_blob_shadow(centre, size, static_cast<float>(ball.Y()));
}

void draw_thrown_shadow(ThrownPickup& thrown)
{
    const GraphicsConfigData& graphics = graphics_config();
    const float h = static_cast<float>(thrown.Y());
    const FixVec2 scale = thrown.get_Scale();
    // The same line as the ball's with the throwables' own factor: 0.9 at height 2 gives 0.8. The
    // base size differs too, 0.66 of the scale here against twice the scale for a ball.
    const float s = std::clamp(1 + h * (graphics.throwableShadowShrinkInAir - 1), 0.0f, 2.0f);
    const Vec2 size{static_cast<float>(scale.x) * 0.66f * graphics.shadowScaleFactor.x * s,
                    static_cast<float>(scale.y) * graphics.zxVisualRatio * 0.66f * graphics.shadowScaleFactor.y * s};
    draw_blob_shadow(thrown.Position().obsolete_float(), size, h);
}

// How far the sprite's current animation has played, 0 to 1.
float played(AnimatedSprite& sprite)
{
    // An animation without frames counts as not started, which also avoids dividing by zero.
    const int32_t frames = sprite.FrameCount();
    return frames > 0 ? static_cast<float>(sprite.frame) / static_cast<float>(frames) : 0.0f;
}

}  // namespace

float fade_in_opacity(int32_t timer, int32_t duration)
{
    // The opacity climbs from 0 at the full timer towards 0.66, then jumps to 1 once the timer has
    // run out: 15 left of 60 gives 0.75 x 0.66 = 0.495. Testing the duration here also keeps the
    // division below from meeting a zero.
    if (timer <= 0 || duration <= 0) return 1.0f;
    return (1.0f - static_cast<float>(timer) / static_cast<float>(duration)) * 0.66f;
}

float activable_opacity(const ActivableInstance& activable, int32_t appearanceDuration)
{
    return fade_in_opacity(activable.spawnTimer, appearanceDuration);
}

Vec3 hit_freeze_shake(Fix hitFreezeTimer)
{
    if (hitFreezeTimer <= Fix()) return Vec3{};
    // Folding 3 onto 1 makes the object swing out and back instead of snapping home from its
    // furthest point: whole timer values 4, 3, 2, 1 give 0, 1, 2, 1 times the distance.
    int32_t k = hitFreezeTimer.to_int() % 4;
    if (k == 3) k = 1;
    return Vec3{static_cast<float>(k) * graphics_config().hitFreezeVibrationDistance, 0, 0};
}

IconLook bonus_icon_look(const ActivableInstance& activable, float t, float animationTime)
{
    IconLook look;
    // A sine of height 0.1 that repeats after 5 seconds of the view's clock.
    const float bob = 0.1f * std::sin(animationTime * twoPi / 5.0f);
    float h = bob;
    if (activable.state == State::destroyingFromActivation) {
        // The tint keeps its full strength for the first half of the animation and fades over the
        // second: t = 0.75 gives 0.5. Both ways of being destroyed share this fade.
        look.color = look.color * std::clamp(2 - 2 * t, 0.0f, 1.0f);
        // Growth is quick at first and eases out: at t = 0.5 it is 0.75, so a scale of 1 becomes
        // 1.75, ending at 2.
        const float grow = 1 - (1 - t) * (1 - t);
        look.scale = Vec2{look.scale.x + grow, look.scale.y + grow};
        // Blends from the current bob to a fixed 0.5, so the icon leaves its bobbing without a
        // jump and ends at the same height whatever the clock says: with a bob of 0.1, t = 0.5
        // gives 0.2.
        h = bob + t * t * (0.5f - bob);
    } else if (activable.state == State::destroying) {
        look.color = look.color * std::clamp(2 - 2 * t, 0.0f, 1.0f);
        // Shrinks slowly and only to three quarters at t = 1; it is the fading tint that makes the
        // icon disappear. The bob goes on meanwhile.
        const float shrink = 1 - (t / 2) * (t / 2);
        look.scale = Vec2{look.scale.x * shrink, look.scale.y * shrink};
    }
    look.offset = Vec3{0, iconHeight + h, 0};
    return look;
}

void draw_activable(ActivableInstance& activable, RenderStyleEnum style, bool flag)
{
    // Activables put nothing into the shadow style, neither sprite nor icon.
    if (style == RenderStyleEnum::shadow || !activable.sprite) return;
    const float opacity = activable_opacity(activable, game::Config().spawnStaticInvincibleDuration);
    AnimatedSprite& sprite = *activable.sprite;
    sprite_drawing::draw_ex(sprite, Vec3{}, style, Vec2{1, 1}, flag && activable.IsBelowZero(), Vec2{1, 1}, sprite._color,
                            opacity);
    // A negative bonus id means there is no icon to show.
    if (activable.bonusId < 0 || !activable.iconSprite) return;
    GameDrawer* view = com::View();
    // The progress is that of the activable's own sprite, not the icon's, so the icon's exit keeps
    // time with the object's animation. Without a view the clock reads 0 and the icon stays at its
    // middle height.
    const IconLook look = bonus_icon_look(activable, played(sprite), view ? view->animationTime : 0.0f);
    const Vec3 at = activable.Position().obsolete_float();
    sprite_drawing::draw_ex(*activable.iconSprite, Vec3{at.x + look.offset.x, at.y + look.offset.y, at.z + look.offset.z},
                            look.scale, look.color, -1.0f);
}

void draw_ball(BallInstance& ball, RenderStyleEnum style, bool flag)
{
    if (!ball.sprite) return;
    sprite_drawing::draw_ex(*ball.sprite, Vec3{}, style, Vec2{1, 1}, flag && ball.IsBelowZero(), Vec2{1, 1},
                            ball.sprite->_color, 1.0f);
    // The blob belongs to the shadow style alone; drawn in the others too, it would be laid down
    // several times a frame.
    if (style == RenderStyleEnum::shadow && view_gfx().shadowBlobEnabled) draw_ball_shadow(ball);
}

void draw_destroyable(DestroyableObjectInstance& destroyable, RenderStyleEnum style)
{
    if (!destroyable.sprite) return;
    // The same configured duration scales this fade and the activables', though each kind counts
    // down its own timer.
    const float opacity = fade_in_opacity(destroyable.spawnStaticInvincibleTimer, game::Config().spawnStaticInvincibleDuration);
    sprite_drawing::draw_ex(*destroyable.sprite, hit_freeze_shake(destroyable.hitFreezeTimer), style, Vec2{1, 1}, false,
                            Vec2{1, 1}, Color_s::white, opacity);
}

Color_s pickup_color(PickupInstance& pickup)
{
    const std::shared_ptr<PickupData> data = pickup.get_PickupData();
    // Only a marker with a spawner index in free training goes on to the team lookup; an ordinary
    // pickup stays white.
    if (!data || data->trainingSpawnerIndex < 0 || !game::IsFreeTraining()) return Color_s::white;
    // The teams come with the replicated training settings: any value may arrive.
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    const Array<int32_t> teams =
        global && global->trainingConfig ? global->trainingConfig->spawnerTeamIdArray : Array<int32_t>();
    // The index comes from the pickup's asset and the array from the settings, so their lengths
    // need not agree. An index past the end gives white, as does a missing array.
    const int32_t index = data->trainingSpawnerIndex;
    if (teams.is_null() || index >= teams.Length()) return Color_s::white;
    const int32_t team = teams[index];
    // The range test guards the read of teamColorArray: a team of 6 or -1 gives white instead of
    // an access by that number.
    return team >= 0 && team < 6 ? PickupInstance::teamColorArray[team] : Color_s::white;
}

void draw_pickup(PickupInstance& pickup, RenderStyleEnum style, bool flag)
{
    const std::shared_ptr<PickupData> data = pickup.get_PickupData();
    // All three must hold: on the ground, no vertical speed and the OnGround animation. A pickup
    // that merely passes through height 0 while moving vertically keeps its normal scale and
    // lighting.
    const bool lying =
        pickup.position.y == Fix() && pickup.speed.y == Fix() && pickup.AnimationName().view_or_empty() == "OnGround";
    // A pickup that must not show mirrored on the ground cancels its flip.
    const Vec2 scale = lying && data && data->dontFlipOnGround && pickup.flipX ? Vec2{-1, 1} : Vec2{1, 1};
    const float lighting = lying ? graphics_config().pickupLightingFactor : 1.0f;
    sprite_drawing::draw_ex(pickup, Vec3{}, style, scale, flag, Vec2{lighting, lighting}, pickup_color(pickup), 1.0f);
    // A spawner marker's preview, made and placed by the marker's ground update.
    AnimatedSprite* preview = pickup.spawnPreview.get();
    // The preview needs an asset path as well as a sprite, and pickup_preview has the last word on
    // whether it shows.
    if (!preview || String::IsNullOrEmpty(preview->dataRef.Path()) || !pickup_preview::shows(pickup)) return;
    const std::shared_ptr<Character> acting = game::character;
    // The global acting character is cleared for the preview's draw alone, and the local pointer
    // keeps the character alive until it is put back. An early return added between the two
    // assignments would leave the game without its acting character.
    game::character = nullptr;
    sprite_drawing::draw_ex(*preview, Vec3{}, style, Vec2{1, 1}, flag, Vec2{1, 1},
                            pickup_preview::colour(game::state ? game::state->framesElapsed : 0), 1.0f);
    game::character = acting;
}

void draw_thrown_pickup(ThrownPickup& thrown, RenderStyleEnum style, bool flag)
{
    // The blink of a broken weapon is set by the flight itself.
    if (const std::shared_ptr<PickupInstance> pickup = thrown.get_Pickup()) draw_pickup(*pickup, style, flag);
    else if (thrown.sprite) thrown.sprite->draw(style, flag);
    // Drawn whichever branch supplied the sprite, and placed and sized by the thrown object, not
    // by the pickup it carries.
    if (style == RenderStyleEnum::shadow && view_gfx().shadowBlobEnabled) draw_thrown_shadow(thrown);
}

}  // namespace level_object_drawing

bool LevelObjectDrawable::draws_itself(const PhysicalObjectBase& object)
{
    // Keep these types in step with the chain in draw: a type accepted here but missing there
    // would be sorted and then draw nothing.
    return exact_cast<const BallInstance>(&object) || exact_cast<const ActivableInstance>(&object) ||
           exact_cast<const RobotPartInstance>(&object) || exact_cast<const DestroyableObjectInstance>(&object) ||
           exact_cast<const ThrownPickup>(&object);
}

void LevelObjectDrawable::draw(RenderStyleEnum style, bool flag)
{
    if (auto* ball = exact_cast<BallInstance>(_object)) level_object_drawing::draw_ball(*ball, style, flag);
    else if (auto* activable = exact_cast<ActivableInstance>(_object))
        level_object_drawing::draw_activable(*activable, style, flag);
    else if (auto* part = exact_cast<RobotPartInstance>(_object)) robot_drawing::draw_part(*part, style, flag);
    else if (auto* destroyable = exact_cast<DestroyableObjectInstance>(_object))
        level_object_drawing::draw_destroyable(*destroyable, style);
    else if (auto* thrown = exact_cast<ThrownPickup>(_object)) level_object_drawing::draw_thrown_pickup(*thrown, style, flag);
}

void PickupDrawable::draw(RenderStyleEnum style, bool flag) { level_object_drawing::draw_pickup(*_pickup, style, flag); }
// Defined here because the header only declares PickupInstance, and turning it into an
// ISortedDrawable needs the full class.
const ISortedDrawable& PickupDrawable::sprite() const { return *_pickup; }
float PickupDrawable::SlopeX() const { return static_cast<float>(_pickup->position.x); }

// This and the other sorting queries read the object's sprite directly, so the object must have
// one while it is in a sorted list.
float LevelObjectDrawable::DrawOrder() const { return _object->sprite->DrawOrder(); }
float LevelObjectDrawable::GameplayPlaneDrawOrder() const
{
    // The asset's offset moves a destroyable only in this order; DrawOrder stays the sprite's own.
    // With no asset data the sprite's order is used unchanged.
    const float order = _object->sprite->GameplayPlaneDrawOrder();
    if (auto* destroyable = exact_cast<DestroyableObjectInstance>(_object))
        if (const std::shared_ptr<DestroyableObjectData> data = destroyable->Data()) return order + data->drawSortingOffset;
    return order;
}
float LevelObjectDrawable::Slope() const { return _object->sprite->Slope(); }
BoundingBox2d_s LevelObjectDrawable::Bounds() const { return _object->sprite->Bounds(); }
DetailEnum LevelObjectDrawable::IsDetail() const { return _object->sprite->IsDetail(); }
float LevelObjectDrawable::SlopeX() const { return static_cast<float>(_object->sprite->position.x); }

#include "render/shadow_blob_drawing.h"

#include "framework/graphics_host.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/image_run_quads.h"
#include "render/placed_layer.h"
#include "render/shadow_pass_batch.h"
#include "render/sprite_drawing.h"
#include "schema/decor_data.h"
#include "sprites/animated_sprite.h"

namespace shadow_blob_drawing {
namespace {

// Hands the blob's frame to the pass's batch as the plain style draws it on
// the gameplay plane; false when the plain style would not draw it as a run
// does (a palette, or off the plane), which draws it at once.
bool hand_to_batch(ShadowPassBatch& batch, const GameDrawer& view, AnimatedSprite& blob, Vec3 base, Vec2 size,
                   Color_s color)
{
    fna::Effect* effect = frame_assets::simple_effect();
    if (effect == nullptr || !view.onGameplayPlane || sprite_drawing::palette_texture(blob)) return false;
    if (sprite_drawing::should_skip_draw(blob) || blob.resolved_data() == nullptr) return true;
    Array<AnimatedSprite::Layer_t> layers = blob.get_current_sprite_drawing_command_array();
    if (layers.is_null()) return true;
    for (AnimatedSprite::Layer_t& layer : layers) {
        if (!layer.ShouldBeDrawn()) continue;
        const std::shared_ptr<SpriteData> sprite = blob.get_spriteData(layer);
        if (!sprite) continue;
        const PlacedLayer placed = place_layer(layer, base, size, blob.FloatRotation(), blob.flipX, color);
        for (const SpriteQuadRun::Quad& quad : image_run_quads::of(*sprite)) batch.add_blob(quad, placed, *effect);
    }
    return true;
}

}  // namespace

void draw(Vec3 point, Vec2 size, float opacity)
{
    GameDrawer* view = com::View();
    if (!view || !view->shadowSprite) return;
    AnimatedSprite& blob = *view->shadowSprite;
    if (!asset_cache::contains_asset(blob.dataRef.Path(), type_of<AnimatedSpriteData>())) return;
    if (blob.animationId < 0) blob.play_animation(String(), 0, AnimatedSprite::AnimationMode::Loop, true, false, Fix());
    const std::shared_ptr<DecorData> decor = view->scene ? view->scene->decor() : nullptr;
    static const Color_s withoutDecor = DecorData().shadowColor;
    const Color_s shadowColor = decor ? decor->shadowColor : withoutDecor;
    // Placed as the view places a sprite off the gameplay plane.
    const Vec3 base = view->onGameplayPlane ? Vec3{point.x, 0, point.z} : Vec3{point.x, -point.z, 0};
    const Color_s color = shadowColor * opacity;
    if (ShadowPassBatch* batch = ShadowPassBatch::active(); batch && hand_to_batch(*batch, *view, blob, base, size, color))
        return;
    graphics::get_Device().set_BlendState(fna::BlendState::AlphaBlend());
    sprite_drawing::draw_ex(blob, base, size, color, -1.0f);
}

}  // namespace shadow_blob_drawing

#include "render/shadow_blob_drawing.h"

#include "framework/graphics_host.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/sprite_drawing.h"
#include "schema/decor_data.h"
#include "sprites/animated_sprite.h"

namespace shadow_blob_drawing {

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
    graphics::get_Device().set_BlendState(fna::BlendState::AlphaBlend());
    sprite_drawing::draw_ex(blob, base, size, shadowColor * opacity, -1.0f);
}

}  // namespace shadow_blob_drawing

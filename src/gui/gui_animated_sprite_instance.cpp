/*
 * Draws a looping animated sprite for a GUI node, creating it on the first draw that has a path
 * and keeping it between draws.
 */
#include "gui/gui_animated_sprite_instance.h"

#include "gui/gui_context.h"
#include "persistence/asset_ref_report.h"
#include "render/sprite_drawing.h"

void GuiAnimatedSpriteInstance::internal_draw(const DrawingContext_s& context)
{
    auto& data = static_cast<GuiAnimatedSpriteData&>(*_data);
    AssetRef_s<AnimatedSpriteData>& reference =
        _animatedSpriteDataOverride.IsNull() ? data.spriteRef : _animatedSpriteDataOverride;
    const String path = reference.Path();
    if (path.view_or_empty().empty()) return;
    if (!_animatedSprite || _animatedSprite->dataRef.Path() != path) {
        _animatedSprite = std::make_shared<AnimatedSprite>(path);
        const std::shared_ptr<AnimatedSpriteData> animations = asset_ref_report::get_or_report(reference);
        // A record that cannot be had gives animation -1, and the sprite is kept all the same, so
        // the look-up is not repeated on each draw but only once the path changes.
        _animatedSprite->animationId = animations ? animations->get_animation_id(data.animationName) : -1;
        _animatedSprite->Mode = AnimatedSprite::AnimationMode::Loop;
    }
    _animatedSprite->flipX = data.flipX;
    _animatedSprite->update_animation(Fix::from_int(1), false);
    sprite_drawing::draw_ex(*_animatedSprite, *gui_context::spriteBatch, context.DrawPosition(),
                            context.scale * _scale, context.ColorPremultiplied(), -1.0f);
}

// An animated sprite's current frame as layers: the drawing commands, the
// sprite of each, the frame's size and bounds; and the sorted lists' draw,
// which the view does (SpriteLinks::draw).
#include "sprites/animated_sprite.h"

#include "persistence/asset_ref_report.h"
#include "sprites/display_position.h"
#include "sprites/sprite_links.h"

void AnimatedSprite::draw(RenderStyleEnum style, bool /*flag*/)
{
    sprite_links::get().draw(*this, style);
}

Array<AnimatedSprite::Layer_t> AnimatedSprite::get_current_sprite_drawing_command_array()
{
    const Frame_t* shown = current_frame();
    return shown != nullptr ? shown->drawingCommandArray : Array<Layer_t>();
}

std::shared_ptr<SpriteData> AnimatedSprite::get_spriteData(Layer_t& command)
{
    AnimatedSpriteData* data = resolved_data();
    if (!data) return nullptr;
    AssetRef_s<SpriteData>& reference = data->get_spriteRef(command);
    return reference.IsNull() ? nullptr : asset_ref_report::get_or_report(reference);
}

namespace {

AnimatedSprite::Layer_t* first_drawn_layer(const Array<AnimatedSprite::Layer_t>& layers)
{
    if (layers.is_null()) return nullptr;
    for (AnimatedSprite::Layer_t& layer : layers)
        if (layer.ShouldBeDrawn()) return &layer;
    return nullptr;
}

}  // namespace

Vec2 AnimatedSprite::get_sprite_size()
{
    Layer_t* layer = first_drawn_layer(get_current_sprite_drawing_command_array());
    if (layer == nullptr) return {0, 0};
    const std::shared_ptr<SpriteData> sprite = get_spriteData(*layer);
    return sprite ? Vec2{static_cast<float>(sprite->size.x), static_cast<float>(sprite->size.y)} : Vec2{0, 0};
}

Vec2 AnimatedSprite::get_sprite_offset()
{
    const Layer_t* layer = first_drawn_layer(get_current_sprite_drawing_command_array());
    return layer != nullptr ? Vec2{layer->position.x * 100, layer->position.y * 100} : Vec2{0, 0};
}

BoundingBox2d_s AnimatedSprite::LocalBounds()
{
    // A frame no layer contributes to is a unit box around the sprite.
    static const BoundingBox2d_s unit{{-1, -1}, {1, 1}};
    Array<Layer_t> layers = get_current_sprite_drawing_command_array();
    if (layers.is_null()) return unit;
    BoundingBox2d_s bounds = BoundingBox2d_s::invalidInfinite;
    for (Layer_t& layer : layers) {
        const std::shared_ptr<SpriteData> sprite = get_spriteData(layer);
        if (!sprite || sprite->quadArray.is_null()) continue;
        BoundingBox2d_s box = sprite->InnerBounds() / 100.0f * layer.scale + layer.position;
        if (flipX) box.flip_x();
        bounds = {bounds.min.get_min(box.min), bounds.max.get_max(box.max)};
    }
    return bounds == BoundingBox2d_s::invalidInfinite ? unit : bounds;
}

BoundingBox2d_s AnimatedSprite::Bounds() const
{
    // Resolving the asset caches it in the reference; the sprite itself stays as it is.
    BoundingBox2d_s bounds = const_cast<AnimatedSprite*>(this)->LocalBounds();
    const Vec3 display = game::world_position_to_display_position(FloatPosition());
    return bounds + Vec2{display.x, display.y};
}

/*
 * Chooses a sprite, places it by offset and anchor, and draws it in one of three ways. The size
 * reported and the picture drawn follow the same choice: `_sprite` first, else the cached result
 * of data_sprite(). That cache is filled from const methods, which is why its fields are mutable.
 */
#include "gui/gui_sprite_instance.h"

#include "gui/gui_context.h"
#include "gui/saturating_int.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_ref_report.h"

const std::shared_ptr<SpriteData>& GuiSpriteInstance::data_sprite() const
{
    const uint32_t version = asset_cache::get_assetByIdVersion();
    // The record is compared by address, so a new spriteRef inside the same record goes unnoticed
    // until the cache version moves. A null result is kept too, which spares a lookup per draw.
    if (version != _resolvedVersion || _resolvedFor != _data.get()) {
        _resolvedSprite = asset_ref_report::get_or_report(data().spriteRef);
        _resolvedVersion = version;
        _resolvedFor = _data.get();
    }
    return _resolvedSprite;
}

std::shared_ptr<SpriteData> GuiSpriteInstance::Sprite() const
{
    return _sprite ? _sprite : data_sprite();
}

Vec2 GuiSpriteInstance::LocalSize() const
{
    const std::shared_ptr<SpriteData> sprite = Sprite();
    if (!sprite) return {};
    return {static_cast<float>(sprite->size.x), static_cast<float>(sprite->size.y)};
}

void GuiSpriteInstance::internal_draw(const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const std::shared_ptr<SpriteData>& sprite = _sprite ? _sprite : data_sprite();
    if (!sprite || _fillXmin >= _fillXmax) return;
    const GuiSpriteData& spriteData = data();
    const Vec2 size{static_cast<float>(sprite->size.x), static_cast<float>(sprite->size.y)};
    if (spriteData.noScale) context.scale = {1.0f, 1.0f};
    context.position += Vec2(_offset.x * size.x, _offset.y);
    // Uses the scale already reset by noScale: a 200 x 100 sprite at scale 2 with anchor 0.5 moves
    // by (200, 100), with noScale by (100, 50).
    context.position -= spriteData.anchor * context.scale * size;
    // Comes after offset and anchor, so the fractions they bring in are dropped as well.
    if (spriteData.noScale)
        context.position = {static_cast<float>(saturating_int(context.position.x)),
                            static_cast<float>(saturating_int(context.position.y))};

    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    const Color_s color = context.ColorPremultiplied();
    if (_fillXmax < 1.0f || _fillXmin > 0.0f) {
        // The slant is given relative to the width: skew 1 on a 200 x 100 sprite passes -0.5.
        sprite->gui_draw_skew(batch, context.DrawPosition(), context.scale, color, _fillXmin, _fillXmax,
                              -_fillSkew * size.y / size.x);
    } else if (_rotatingAlpha) {
        sprite->gui_draw_rotatingAlpha(batch, context.DrawPosition(), context.scale, color, _rotation,
                                       spriteData.forceSmooth);
    } else {
        context.rotation += _rotation;
        context.origin += _origin;
        sprite->gui_draw(batch, context.DrawPosition(), context.scale, color, context.origin, context.rotation,
                         spriteData.forceSmooth, nullptr);
    }
}

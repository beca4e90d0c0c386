/*
 * Draws an animated sprite's current frame layer by layer, in the view or in a GUI batch. draw()
 * sends shadows away, handles the hasReflect style itself and passes every other style to the
 * plain draw_ex. The draw_ex that takes a style builds a frame from several passes: it fetches the
 * layers once, then runs draw_inner for the glows, for the style itself and for the shields, in
 * that order. In the view, place_layer turns a layer into a position, scale, rotation and colour
 * for the drawer in use. Every public draw first asks should_skip_draw, so a blinking sprite
 * vanishes from all its passes together.
 */
#include "render/sprite_drawing.h"

#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "render/acting_character_links.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/placed_layer.h"
#include "render/sprite_drawer_in_use.h"
#include "sprites/animated_sprite.h"
#include "schema/configuration.h"

#include <cmath>

namespace {

// The style draw_ex takes this colour as "no tint given" and uses white. All four channels must be
// zero: a colour with alpha 0 but red 1 does not count.
bool is_transparent_black(Color_s c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// The floating remainder with the sign of the dividend.
float remainder_of(float value, float step)
{
    return std::fmod(value, step);
}

}  // namespace

namespace sprite_drawing {

// Draw counts 0, 4, 8 and so on hide. Without a view nothing blinks away.
bool blink_hidden(const GameDrawer* view) { return view != nullptr && view->drawCount % 4 == 0; }

// The sprite decides for itself; this only supplies the blink phase of the current view.
bool should_skip_draw(const AnimatedSprite& animated) { return animated.should_skip_draw_when(blink_hidden(com::View())); }

namespace {

// The palette texture of a sprite: its override, else its asset's, else none.
std::shared_ptr<fna::Texture2D> palette_of(AssetRef_s<TextureProxy>& override, AnimatedSpriteData* data)
{
    // The choice looks at the references, not at what they load. An override that is set but
    // yields no proxy therefore gives no palette at all, not the asset's.
    AssetRef_s<TextureProxy>* chosen = override.IsNotNull() ? &override : data != nullptr && data->paletteRef.IsNotNull() ? &data->paletteRef : nullptr;
    if (chosen == nullptr) return nullptr;
    const std::shared_ptr<TextureProxy> proxy = chosen->get();
    return proxy ? proxy->texture : nullptr;
}

// Declared ahead because the style draw_ex below calls it before its body appears.
void draw_inner(AnimatedSprite& animated, const Array<AnimatedSprite::Layer_t>& layers, Vec3 offset,
                RenderStyleEnum style, Vec2 scale, bool litFlag, Vec2 litVector,
                const AnimatedSprite::FeedbackInstance_s* pass, Color_s color, float fade);

}  // namespace

std::shared_ptr<fna::Texture2D> palette_texture(AnimatedSprite& animated)
{
    return palette_of(animated.paletteRefOverride, animated.resolved_data());
}

void draw(AnimatedSprite& animated, RenderStyleEnum style)
{
    // Shadows are drawn only by the draw_ex that takes a style, so this entry ignores them.
    if (should_skip_draw(animated) || style == RenderStyleEnum::shadow) return;
    graphics::set_states();
    Vec3 base = animated.FloatPosition();
    const GameDrawer* view = com::View();
    // Off the gameplay plane the height z is folded into y, since the drawing is flat there: (2,
    // 5, 1) becomes (2, 4, 0).
    if (view == nullptr || !view->onGameplayPlane) base = {base.x, base.y - base.z, 0};
    // Only hasReflect needs the second, reflecting draw below; any other style gets the plain
    // frame with the sprite's own scale and colour.
    if (style != RenderStyleEnum::hasReflect) {
        draw_ex(animated, base, animated._scale, animated._color, -1.0f);
        return;
    }
    const std::shared_ptr<SpriteDrawerData> drawer = sprite_drawer_in_use();
    const std::shared_ptr<AnimatedSpriteData> data = animated.Data();
    Array<AnimatedSprite::Layer_t> layers = animated.get_current_sprite_drawing_command_array();
    if (!drawer || !data || layers.is_null()) return;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    // Without a graphics configuration the reflection's tint is white.
    const Color_s toxic = config ? config->toxicReflection : Color_s::white;
    for (AnimatedSprite::Layer_t& layer : layers) {
        const std::shared_ptr<SpriteData> sprite = animated.get_spriteData(layer);
        if (!sprite) continue;
        const PlacedLayer placed = place_layer(layer, base, animated._scale, animated.FloatRotation(), animated.flipX, Color_s::white);
        // Each layer is drawn twice at the same place: first as itself, then by the reflecting
        // routine with its colour multiplied by the configured tint.
        drawer->draw(*sprite, placed.position, placed.scale, layer.rotation, layer.color, -1.0f, {}, {}, false, nullptr);
        drawer->draw_reflecting(*sprite, placed.position, placed.scale, layer.rotation, layer.color * toxic,
                                DecorObject::Sprite::ReflectionStyleEnum::still);
    }
}

// Here `base` is the final position, whereas the overload with a style takes an offset that is
// added to the sprite's own position.
void draw_ex(AnimatedSprite& animated, Vec3 base, Vec2 scale, Color_s color, float replaceColor)
{
    // draw() has already asked this, but the function can also be called directly.
    if (should_skip_draw(animated)) return;
    Array<AnimatedSprite::Layer_t> layers = animated.get_current_sprite_drawing_command_array();
    if (layers.is_null() || layers.Length() == 0) return;
    const std::shared_ptr<SpriteDrawerData> drawer = sprite_drawer_in_use();
    AnimatedSpriteData* data = animated.resolved_data();
    // The data is needed only as proof that the asset is there; palette_texture looks it up again
    // for itself.
    if (!drawer || !data) return;
    const GameDrawer* view = com::View();
    const bool onPlane = view != nullptr && view->onGameplayPlane;
    // Resolved once, as all layers of the frame share one palette.
    const std::shared_ptr<fna::Texture2D> palette = palette_texture(animated);
    for (AnimatedSprite::Layer_t& layer : layers) {
        if (!layer.ShouldBeDrawn()) continue;
        const std::shared_ptr<SpriteData> sprite = animated.get_spriteData(layer);
        // A layer whose sprite cannot be found is left out, and the others are still drawn.
        if (!sprite) continue;
        const PlacedLayer placed = place_layer(layer, base, scale, animated.FloatRotation(), animated.flipX, color);
        drawer->draw(*sprite, placed.position, placed.scale, placed.rotation, placed.color, replaceColor, {}, {}, onPlane,
                     palette);
    }
}

// The order of passes is fixed: every glow, then the sprite, then every shield, so shields come
// over the sprite and glows before it. With the effects glow, colourise, glow, draw_inner runs
// three times: glow for effect 0, glow for effect 2, then the main pass tinted by effect 1.
void draw_ex(AnimatedSprite& animated, Vec3 offset, RenderStyleEnum style, Vec2 scale, bool litFlag, Vec2 litVector,
             Color_s color, float fade)
{
    if (style == RenderStyleEnum::shadow && program::config &&
        program::config->gfx->shadowQuality == Configuration::EffectQualityEnum::off)
        return;
    if (should_skip_draw(animated)) return;
    // Without its asset a sprite has nothing to draw in any pass; the passes
    // share the frame's layers.
    if (animated.resolved_data() == nullptr) return;
    const Array<AnimatedSprite::Layer_t> layers = animated.get_current_sprite_drawing_command_array();
    if (layers.is_null() || layers.Length() == 0) return;
    // A caller that passes a zeroed colour gets an untinted sprite instead of an invisible one.
    if (is_transparent_black(color)) color = Color_s::white;
    // The glitch fade applies only when the caller left `fade` at exactly 1; any other value wins.
    // A timer of 30 with a duration of 60 gives 0.5, and the casts keep the division from being
    // cut to a whole number.
    if (fade == 1.0f && animated.glitchTimer > 0) {
        const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
        if (config) fade = static_cast<float>(animated.glitchTimer) / static_cast<float>(config->survivalObjectGlitchOutDuration);
    }
    // The reflection is the lit pass mirrored about y = 0. draw_inner adds the sprite's position
    // to the offset, so that position is subtracted twice here: at y 3 with offset 0.5 the sprite
    // stands at 3.5, and the new offset of -6.5 brings it to -3.5. The negative y scale turns the
    // picture over.
    if (style == RenderStyleEnum::isReflect) {
        offset.y = -offset.y - 2 * animated.position.y.obsolete_float();
        scale.y = -scale.y;
        style = RenderStyleEnum::lit;
    }
    const bool shadow = style == RenderStyleEnum::shadow;
    const AnimatedSprite::FeedbackInstance_s* colorize = nullptr;
    // Each glowing effect gets a pass of its own, but only the first colourising effect in the
    // list is kept for the main pass. A shadow takes neither.
    for (int32_t i = 0; i < animated.effectList.Count(); ++i) {
        AnimatedSprite::FeedbackInstance_s& instance = animated.effectList[i];
        const std::shared_ptr<AnimatedSpriteEffectData> effect = instance.Effect();
        if (!shadow && effect && effect->useGlow)
            draw_inner(animated, layers, offset, RenderStyleEnum::glow, scale, litFlag, litVector, &instance, color, fade);
        if (!shadow && colorize == nullptr && effect && effect->useColorize) colorize = &instance;
    }
    // Runs even with an empty effect list; `colorize` is then null and the tint is left alone.
    draw_inner(animated, layers, offset, style, scale, litFlag, litVector, colorize, color, fade);
    if (shadow) return;
    // Shields come last so that they lie over the finished sprite.
    for (int32_t i = 0; i < animated.effectList.Count(); ++i) {
        AnimatedSprite::FeedbackInstance_s& instance = animated.effectList[i];
        const std::shared_ptr<AnimatedSpriteEffectData> effect = instance.Effect();
        if (effect && effect->useShield)
            draw_inner(animated, layers, offset, RenderStyleEnum::shield, scale, litFlag, litVector, &instance, color, fade);
    }
}

namespace {

// Draws all layers once in one style. `pass` is the effect whose settings drive a glow, a shield
// or the lit tint, and may be null: glow and shield then draw nothing, and lit draws without the
// effect's tint.
void draw_inner(AnimatedSprite& animated, const Array<AnimatedSprite::Layer_t>& layers, Vec3 offset,
                RenderStyleEnum style, Vec2 scale, bool litFlag, Vec2 litVector,
                const AnimatedSprite::FeedbackInstance_s* pass, Color_s color, float fade)
{
    const std::shared_ptr<SpriteDrawerData> drawer = sprite_drawer_in_use();
    if (!drawer) return;

    // A shadow casts the sprite's shape alone: it has no palette to resolve.
    std::shared_ptr<fna::Texture2D> palette;
    if (style != RenderStyleEnum::shadow) {
        palette = palette_of(animated.paletteRefOverride, animated.resolved_data());
        // An effect's palette replaces the sprite's, and since the loop never stops early, the
        // last effect with one wins. If that palette yields no proxy, the pass has no palette.
        for (int32_t i = 0; i < animated.effectList.Count(); ++i) {
            const std::shared_ptr<AnimatedSpriteEffectData> effect = animated.effectList[i].Effect();
            if (!effect || effect->palette.IsNull()) continue;
            const std::shared_ptr<TextureProxy> proxy = effect->palette.get();
            palette = proxy ? proxy->texture : nullptr;
        }
    }
    std::shared_ptr<AnimatedSpriteEffectData> passEffect;
    float passProgress = 0;
    if (pass != nullptr) {
        passEffect = const_cast<AnimatedSprite::FeedbackInstance_s*>(pass)->Effect();
        // Progress is 0 while the timer equals the duration and reaches 1 when the timer is down
        // to 0.
        if (passEffect) passProgress = 1 - pass->timer / passEffect->duration;
    }
    const GameDrawer* view = com::View();
    const bool retro = view != nullptr && view->retro_mode_now();
    // `offset` is relative to the sprite; the mirroring for reflections relies on this sum.
    const Vec3 base = animated.FloatPosition() + offset;
    fna::GraphicsDevice& device = graphics::get_Device();
    const std::shared_ptr<fna::BlendState>& alphaBlend = fna::BlendState::AlphaBlend();
    for (AnimatedSprite::Layer_t& layer : layers) {
        // Asked before the ShouldBeDrawn test, so the held pickup takes its turn in the layer
        // order even where its layer is not drawn itself. It happens in every pass, with that
        // pass's style.
        if (layer.useSpriteSortedWeaponRendering) acting_character_links().draw_held_pickup(style);
        if (!layer.ShouldBeDrawn()) continue;
        const std::shared_ptr<SpriteData> sprite = animated.get_spriteData(layer);
        if (!sprite || sprite->quadArray.is_null() || sprite->quadArray.Length() == 0) continue;
        PlacedLayer placed = place_layer(layer, base, scale, animated.FloatRotation(), animated.flipX, color);
        // Retro mode snaps to a grid of 0.05 units by dropping the remainder: x 1.23 becomes 1.20,
        // and -0.07 moves toward zero to -0.05. For y the remainder is taken of y - z, the height
        // seen on the screen: y 2.07 with z 1 shows at 1.07, so y becomes 2.05.
        if (retro) {
            placed.position.x -= remainder_of(placed.position.x, 0.05f);
            placed.position.y -= remainder_of(placed.position.y - placed.position.z, 0.05f);
        }
        // Only solid layers cast a shadow, as strong as the layer's own alpha: 51 of 255 gives
        // 0.2. The tint and the fade passed in play no part.
        if (style == RenderStyleEnum::shadow) {
            if (layer.spriteEffect == SpriteEffectEnum::solid)
                drawer->draw_shadow(*sprite, placed.position, placed.scale, placed.rotation,
                                    static_cast<float>(layer.color.a) / 255.0f);
            continue;
        }
        // Compared by pointer, so the device is touched only when another blend state is set.
        if (device.BlendState() != alphaBlend) device.set_BlendState(alphaBlend);
        switch (style) {
        // The layer's kind picks the routine: solid layers are lit and faded, the elite shield has
        // its own shader colour, and effect layers are drawn plainly without a palette. Any other
        // kind draws nothing here.
        case RenderStyleEnum::lit:
            if (layer.spriteEffect == SpriteEffectEnum::solid) {
                Color_s lit = placed.color;
                // In the main pass this is the first colourising effect found by draw_ex; its
                // colour multiplies the tint already placed.
                if (passEffect && passEffect->useColorize) lit = lit * passEffect->colorizeColor;
                drawer->draw_lit(*sprite, placed.position, placed.scale, placed.rotation, lit, litVector, litFlag, palette,
                                 fade);
            } else if (layer.spriteEffect == SpriteEffectEnum::eliteShield) {
                drawer->draw_elite_cop_shield(*sprite, placed.position, placed.scale, placed.rotation, placed.color,
                                              elite_shield_color(), 1.0f);
            } else if (layer.spriteEffect == SpriteEffectEnum::effect) {
                drawer->draw(*sprite, placed.position, placed.scale, placed.rotation, placed.color, -1.0f, {}, {}, true,
                             nullptr);
            }
            break;
        // The glow takes its colour from the effect, not from the layer or the caller's tint.
        case RenderStyleEnum::glow:
            if (layer.spriteEffect == SpriteEffectEnum::solid && passEffect)
                drawer->draw_glow(*sprite, placed.position, placed.scale, placed.rotation, passEffect->glowColor,
                                  passEffect->glowRadius, passEffect->glowBias, passEffect->glowAnim, passProgress);
            break;
        case RenderStyleEnum::shield:
            if (layer.spriteEffect == SpriteEffectEnum::solid && passEffect)
                drawer->draw_shield(*sprite, placed.position, placed.scale, placed.rotation, passEffect->shieldColor,
                                    passEffect->shieldSpread, passEffect->shieldAngle, passProgress);
            break;
        // Styles without a case draw each layer plainly, whatever its kind, with the palette
        // resolved above.
        default:
            drawer->draw(*sprite, placed.position, placed.scale, placed.rotation, placed.color, -1.0f, {}, {}, true,
                         palette);
            break;
        }
    }
}

}  // namespace

// Gives the gradient's start at full stamina and its end at none.
Color_s elite_shield_color()
{
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    const Array<Color_s> colors = config ? config->eliteShieldColors : Array<Color_s>();
    // A gradient needs two colours: with one it is that colour, with none white.
    if (colors.is_null() || colors.Length() == 0) return Color_s::white;
    if (colors.Length() == 1) return colors[0];
    // Stays at full stamina unless the call below writes another value.
    float ratio = 1;
    acting_character_links().stamina_ratio(ratio);
    const float squared = ratio * ratio;
    // The fourth power makes the colour change early as stamina drops: a ratio of 1 gives 0, 0.9
    // about 0.34, 0.5 about 0.94, and 0 gives 1.
    return Color_s::from_gradient(colors, 1 - squared * squared);
}

// The GUI path does not use the view's sprite drawer: each sprite draws itself into the caller's
// batch, with `at` as a screen position.
void draw_ex(AnimatedSprite& animated, fna::SpriteBatch& batch, Vec2 at, Vec2 scale, Color_s color, float /*extra*/)
{
    if (should_skip_draw(animated)) return;
    Array<AnimatedSprite::Layer_t> layers = animated.get_current_sprite_drawing_command_array();
    if (layers.is_null() || layers.Length() == 0) return;
    const std::shared_ptr<AnimatedSpriteData> data = animated.Data();
    if (!data) return;
    AssetRef_s<TextureProxy>* paletteRef =
        animated.paletteRefOverride.IsNotNull() ? &animated.paletteRefOverride : data->paletteRef.IsNotNull() ? &data->paletteRef : nullptr;
    // Held for the whole loop, because gui_draw is given only the bare pointer.
    const std::shared_ptr<TextureProxy> palette = paletteRef != nullptr ? paletteRef->get() : nullptr;
    const float r = animated.FloatRotation();
    for (AnimatedSprite::Layer_t& layer : layers) {
        if (!layer.ShouldBeDrawn()) continue;
        const std::shared_ptr<SpriteData> sprite = animated.get_spriteData(layer);
        if (!sprite) continue;
        // GUI placement also needs the sprite's inner bounds, so it can be worked out only after
        // the sprite is found.
        const GuiPlacedLayer placed = place_gui_layer(layer, sprite->InnerBounds(), at, scale, r, animated.flipX);
        sprite->gui_draw(batch, placed.position, placed.scale, color * layer.color, {0.5f, 0.5f}, placed.rotation, true,
                         palette.get());
    }
}

}  // namespace sprite_drawing

#pragma once
// Drawing an animated sprite's current frame in the view: each layer placed,
// scaled, turned, mirrored and tinted relative to the sprite and handed to the
// sprite drawer's routine for the pass's style. draw() is the sprites' draw
// in the sorted lists (SpriteLinks::draw, installed by the program). Main
// thread, inside a view's draw.

#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "sprites/animated_sprite.h"
#include "sprites/render_style_enum.h"

#include <memory>

namespace fna {
class SpriteBatch;
class Texture2D;
}  // namespace fna
class GameDrawer;

namespace sprite_drawing {

// Blinking sprites hide on every fourth frame the view draws.
bool blink_hidden(const GameDrawer* view);
// Hidden, or blinking on a hiding frame of the current view.
bool should_skip_draw(const AnimatedSprite& animated);
// The sprite's palette texture: its override, else its asset's, else none.
std::shared_ptr<fna::Texture2D> palette_texture(AnimatedSprite& animated);

// The sorted lists' draw: the normal pass, or the reflecting one.
void draw(AnimatedSprite& animated, RenderStyleEnum style);
// The frame at `base` in the view, with the sprite drawer's plain routine.
void draw_ex(AnimatedSprite& animated, Vec3 base, Vec2 scale, Color_s color, float replaceColor);
// The frame in the pass of `style` (lit, shadow, reflection), with the glow,
// colourise and shield passes of the sprite's effects.
void draw_ex(AnimatedSprite& animated, Vec3 offset, RenderStyleEnum style, Vec2 scale, bool litFlag, Vec2 litVector,
             Color_s color, float fade);
// The frame in a GUI batch at a screen position.
void draw_ex(AnimatedSprite& animated, fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float extra);
// The elite shield's colour: the configured gradient at the acting
// character's stamina.
Color_s elite_shield_color();

}  // namespace sprite_drawing

#pragma once
// Drawing a fighter in the gameplay view: its sprite shaken during hit stop,
// raised by its definition's vertical offset keyframes, faded in while it
// appears from its spawn protection (or glitching in a survival level), its
// shadow blob on the ground in the shadow pass, and its held weapon; the
// fighter is the acting character meanwhile, so its sprite's layers find
// its weapon and stamina. A draw reads the character and changes none of
// its simulated fields, so a drawn game steps exactly as an undrawn one.
//
// CharacterDrawable is the character as the view's sorted lists hold it:
// ordered as its sprite, sinking below the ground with it, drawn through
// character_drawing::draw.
//
// Main thread, inside a view's draw.

#include "render/slope_position.h"
#include "render/sorted_drawable_group.h"
#include "sprites/render_style_enum.h"

#include <optional>

class Character;
class GameplayConfigData;
class GraphicsConfigData;

namespace character_drawing {

// The sideways shake in world units (negative to the left): during hit stop
// in a hit reaction, with super armour, a trade hit or parry, or a special
// long hit stop, `vibration` times 0, 1, 2, 1 over the frozen frames,
// toward the character's back; a standing hit not held in a grab shakes on
// the frames counted since the freeze too; a lying body with its shake flag
// shakes instead against its slide, by the state's timer; a struggling held
// character adds its struggle vibration.
float shake_offset(const Character& character, float vibration);
// The drawing offset in y from the definition's keyframes for the sprite's
// standard animation: linear between the keyframes around the current frame,
// the nearest one's value outside them, 0 without keyframes.
float vertical_offset(Character& character);

// What a survival level does to its fighters' look: whether one is played,
// the frames left of its glitch and the next-level transition's cursor
// (-1 when none runs).
struct SurvivalLook {
    bool survivalLevel = false;
    int32_t glitchEndTimer = 0;
    float nextLevelTransition = -1;
};
// The look of the game being drawn.
SurvivalLook survival_look();
// The opacity of the sprite, or none when nothing of the character shows
// (still deep in its spawn protection). In a survival level the fighters
// glitch while its glitch or a transition to the next level runs, and a
// player disappearing fades out over 30 frames; never below 0.
std::optional<float> opacity(const Character& character, const GameplayConfigData& gameplay,
                             const SurvivalLook& look = {});
// A player disappearing from a survival level fades out instead of blinking.
bool drawn_without_blinking(const Character& character, const SurvivalLook& look);
// The shadow blob's size (world units) and opacity with the graphics
// configuration's shadow tuning; the sprite's opacity multiplies it when drawn.
struct Blob {
    float width = 0;
    float depth = 0;
    float opacity = 0;
};
Blob shadow_blob(const Character& character, const GraphicsConfigData& graphics);

void draw(Character& character, RenderStyleEnum style, bool flag);

}  // namespace character_drawing

class CharacterDrawable final : public ISortedDrawable, public IClipBelowZero, public ISlopePositioned {
public:
    explicit CharacterDrawable(Character& character) : _character(&character) {}

    Character& character() const { return *_character; }

    void draw(RenderStyleEnum style, bool flag) override { character_drawing::draw(*_character, style, flag); }
    float DrawOrder() const override;
    float GameplayPlaneDrawOrder() const override;
    float Slope() const override;
    BoundingBox2d_s Bounds() const override;
    DetailEnum IsDetail() const override;
    bool IsBelowZero() const override;
    float SlopeX() const override;

private:
    Character* _character;
};

/*
 * Turns a character's simulated state into sprite draw calls for one pass of the view. draw()
 * computes an opacity first and stops if there is none, then builds a display offset from the
 * shake and the vertical keyframes, and hands both to the body sprite and the held weapon so that
 * they move and fade together. The shadow pass adds a ground blob and lowers the sprite through
 * the same offset. Simulated fields are read, with one exception: the sprite's blinking flag,
 * switched off for a fading player and put back when the draw ends.
 */
#include "render/character_drawing.h"

#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_facade.h"
#include "render/com.h"
#include "render/com_to_drawing.h"
#include "render/game_drawer.h"
#include "render/shadow_blob_drawing.h"
#include "render/sprite_drawing.h"
#include "render/view_settings.h"
#include "schema/gameplay_config_data.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace character_drawing {
namespace {

using K = CharacterStateKind;

// Guarded hits and the lying state count as well as plain hits, so a blocked blow shakes during
// its freeze too. shake_offset() consults this only while the freeze timer is above 0.
bool is_hit_reaction(K kind)
{
    switch (kind) {
    case K::StandHit:
    case K::AirHit:
    case K::AirLightHit:
    case K::GroundHitState:
    case K::StandGuardHit:
    case K::CrouchGuardHit:
    case K::CrouchHit:
    case K::OnGround: return true;
    default: return false;
    }
}

// 0, 1, 2, 1 over four frames.
float shake_step(int32_t frames)
{
    // The remainder keeps the sign of its operand, so a negative count would yield a negative
    // step; callers pass a count that is positive or made so with std::abs.
    const int32_t n = frames % 4;
    return static_cast<float>(n == 3 ? 1 : n);
}

// The player's Disapear state when a survival level fades it out, or none.
const Disapear* fading_player(const Character& character, const SurvivalLook& look)
{
    // The kind test has to come before the cast below, which is unchecked. opacity() and
    // drawn_without_blinking() both ask here, so the fade and the suspended blinking apply to the
    // same characters.
    if (!look.survivalLevel || !character.IsPlayer() || !character.state_is(K::Disapear)) return nullptr;
    return static_cast<const Disapear*>(character.state.get());
}

// Leaves the sprite's blinking as it was when the draw ends.
class BlinkingHeldOff {
public:
    // _was is read in the initializer list, before the body can clear the flag. The sprite must
    // outlive this object, which keeps a reference to it.
    BlinkingHeldOff(AnimatedSprite& sprite, bool holdOff) : _sprite(sprite), _was(sprite.isBlinking)
    {
        if (holdOff) sprite.isBlinking = false;
    }
    // Restoring in the destructor covers every way out of draw(), an exception included.
    // isBlinking is a stored field of the sprite, so leaving it cleared would change the simulated
    // state.
    ~BlinkingHeldOff() { _sprite.isBlinking = _was; }
    // A copy would restore the flag a second time, at the end of its own lifetime.
    BlinkingHeldOff(const BlinkingHeldOff&) = delete;
    BlinkingHeldOff& operator=(const BlinkingHeldOff&) = delete;

private:
    AnimatedSprite& _sprite;
    bool _was;
};

const GraphicsConfigData& graphics_config()
{
    // Static, so that the reference returned when no configuration is loaded stays valid after the
    // call.
    static const GraphicsConfigData defaults;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    return config ? *config : defaults;
}

// Draws the weapon with the body's offset and opacity but its own scale and colour. A body without
// sprite data does not prevent it; one that interleaves the weapon with its layers does, since the
// weapon would otherwise appear twice.
void draw_held_weapon(Character& character, Vec3 offset, RenderStyleEnum style, bool flag, float opacity)
{
    PickupInstance* weapon = character.heldPickup.get();
    if (!weapon) return;
    const std::shared_ptr<AnimatedSpriteData> body = character.sprite->Data();
    if (body && body->interleaveWeaponDummyDrawing) return;  // the body's layers draw it in between
    sprite_drawing::draw_ex(*weapon, offset, style, weapon->_scale, flag && character.IsBelowZero(), Vec2{1, 1},
                            weapon->_color, opacity);
}

}  // namespace

// Builds the offset in three stages: the hit shake, a lying shake that replaces it, and the
// struggle vibration added on top. With vibration 0.04 and 6 frozen frames the step is 6 % 4 = 2,
// giving 0.08 for a flipped sprite and -0.08 for an unflipped one.
float shake_offset(const Character& character, float vibration)
{
    const K kind = character.StateKind();
    const int32_t frames = character.hitFreezeTimer.to_int();
    const float towardBack = character.sprite && character.sprite->flipX ? 1.0f : -1.0f;
    // The state kind identifies the concrete state class, which makes the unchecked cast valid;
    // null stands for any other state.
    const auto* standHit = kind == K::StandHit ? static_cast<const StandHit*>(character.state.get()) : nullptr;
    float offset = 0;
    // This branch accepts a timer below 0 as well, hence the std::abs. A standing hit that fails
    // the test, because of a grab for example, can still shake through the next branch, but only
    // while frames is above 0.
    if (standHit && standHit->grabSourceUid == 0 && character.sprite &&
        character.sprite->AnimationName().view_or_empty() != "Brenvik")
        offset = vibration * shake_step(std::abs(frames)) * towardBack;
    else if (frames > 0 && (is_hit_reaction(kind) || character.get_SuperArmor() || character.IsTradeHitOrParry ||
                            character.IsSpecialLongHitStop))
        offset = vibration * shake_step(frames) * towardBack;
    const auto* lying = kind == K::OnGround ? static_cast<const OnGround*>(character.state.get()) : nullptr;
    // Assigns rather than adds, so a lying shake discards the hit shake. A body with no sideways
    // speed gets a slide of 0 and stays still. With vibration 0.1, timer 1 and speed to the right,
    // the step is 2 and the offset -0.2.
    if (lying && lying->isShaking) {
        const float slide = character.speed.x > Fix() ? 1.0f : (character.speed.x < Fix() ? -1.0f : 0.0f);
        offset = -vibration * shake_step(lying->timer + 1) * slide;
    }
    // Each unit counts 0.01 world units, so a struggleVibration of 5 adds 0.05. Facing is not
    // applied: the sign comes from the value itself.
    if (standHit) offset += static_cast<float>(standHit->struggleVibration) * 0.01f;
    return offset;
}

float vertical_offset(Character& character)
{
    const std::shared_ptr<CharacterData> data = character.Data();
    if (!data || data->VerticalOffsetKeyframes.is_null() || data->VerticalOffsetKeyframes.Count() == 0 ||
        !character.sprite)
        return 0;
    const Dictionary<int32_t, float>* keys = data->VerticalOffsetKeyframes.find_value(character.sprite->get_AnimationEnum());
    if (!keys || keys->is_null() || keys->Count() == 0) return 0;
    // The frame keeps its fraction, so the offset moves smoothly between two whole frames.
    const float frame = static_cast<float>(character.sprite->frame);
    // One pass finds the greatest key at or below the frame and the smallest at or above it,
    // without relying on the dictionary's order.
    std::optional<std::pair<int32_t, float>> before, after;
    for (const auto [key, value] : *keys) {
        const float at = static_cast<float>(key);
        if (at <= frame && (!before || key > before->first)) before = {key, value};
        if (at >= frame && (!after || key < after->first)) after = {key, value};
    }
    // The dictionary is not empty here, so when one neighbour is missing the other exists. A frame
    // exactly on a keyframe finds the same key twice and returns early, which avoids dividing by
    // zero below. Keys 4 and 8 with values 0.2 and 0.6 at frame 5 give t = 0.25 and an offset of
    // 0.3.
    if (!before) return after->second;
    if (!after || after->first == before->first) return before->second;
    const float t = (frame - static_cast<float>(before->first)) / static_cast<float>(after->first - before->first);
    return before->second + (after->second - before->second) * t;
}

SurvivalLook survival_look()
{
    SurvivalLook look;
    look.survivalLevel = game::get_SurvivalLevelId() >= 0;
    if (!look.survivalLevel) return look;
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        look.glitchEndTimer = level->survivalGlitchOnCharactersEndTimer;
    look.nextLevelTransition = com_to_drawing::NextLevelTransitionCursor();
    return look;
}

// Later rules replace earlier ones instead of multiplying: spawn protection, then the survival
// glitch, then a player's disappearance. The early return for deep spawn protection outranks them
// all.
std::optional<float> opacity(const Character& character, const GameplayConfigData& gameplay, const SurvivalLook& look)
{
    float shown = 1.0f;
    if (character.spawnStaticInvincibleTimer > 0) {
        const std::shared_ptr<CharacterData> data = character.Data();
        const int32_t duration =
            data && data->isBoss ? gameplay.spawnStaticInvincibleBossDuration : gameplay.spawnStaticInvincibleDuration;
        // Also protects the division below: a duration of 0 always returns here, because the timer
        // is above 0.
        if (character.spawnStaticInvincibleTimer > duration) return std::nullopt;
        // Rises from 0 when the timer equals the duration to just under 0.66 as it runs out, then
        // jumps to 1 once protection ends. Halfway through it is 0.33.
        shown = (1.0f - static_cast<float>(character.spawnStaticInvincibleTimer) / static_cast<float>(duration)) * 0.66f;
    }
    // A glitch timer of 30 gives 0.41, and at 11 or less the result is negative and clamped to 0.
    // A transition running with the glitch timer at 0 therefore hides the fighters completely.
    if (look.survivalLevel && (look.glitchEndTimer > 0 || look.nextLevelTransition > 0))
        shown = static_cast<float>(look.glitchEndTimer) / 30.0f * 0.66f - 0.25f;
    if (const Disapear* fading = fading_player(character, look)) shown = 1.0f - static_cast<float>(fading->timer) / 30.0f;
    // The glitch's last frames and a disappearance's last one would go below nothing.
    return std::max(shown, 0.0f);
}

bool drawn_without_blinking(const Character& character, const SurvivalLook& look)
{
    return fading_player(character, look) != nullptr;
}

Blob shadow_blob(const Character& character, const GraphicsConfigData& graphics)
{
    const FixVec2 scale = character.get_Scale();
    const float height = static_cast<float>(character.Y());
    // shadowShrinkInAir is the size factor at height 1, extended linearly beyond it. With 0.8, the
    // blob has 0.8 of its size at height 1 and vanishes at height 5; the clamp stops it from
    // turning negative above that.
    const float grow = std::clamp(1 + height * (graphics.shadowShrinkInAir - 1), 0.0f, 2.0f);
    Blob blob;
    blob.width = static_cast<float>(character.MainHurtBoxHalfWidth()) * static_cast<float>(scale.x) * 2 *
                 graphics.shadowScaleFactor.x * grow;
    blob.depth = static_cast<float>(character.HurtBoxHalfDepth()) * static_cast<float>(scale.y) * 2 *
                 graphics.shadowScaleFactor.y * grow;
    // Blends from the base to the in-air opacity, reached at height 1: base 0.6 and in-air 0.2
    // give 0.4 at height 0.5. With shadow quality off, height has no effect.
    blob.opacity = view_gfx().shadowQuality == Configuration::EffectQualityEnum::off
                       ? 1.0f
                       : std::clamp(graphics.shadowOpacityBase +
                                        height * (graphics.shadowOpacityInAir - graphics.shadowOpacityBase),
                                    0.0f, 1.0f);
    if (character.IsSpectator()) blob.opacity *= 0.1f;
    return blob;
}

void draw(Character& character, RenderStyleEnum style, bool flag)
{
    if (!character.sprite) return;
    const GameDrawer* view = com::View();
    // An installed view supplies its own look; without one it is read from the game state.
    const SurvivalLook look = view != nullptr ? view->survival_look_now() : survival_look();
    const std::optional<float> shown = opacity(character, game::Config(), look);
    if (!shown) return;
    const ActingCharacterScope acting(character);
    const BlinkingHeldOff blinking(*character.sprite, drawn_without_blinking(character, look));
    const GraphicsConfigData& graphics = graphics_config();
    Vec3 offset{shake_offset(character, graphics.hitFreezeVibrationDistance), vertical_offset(character), 0};
    // The blob is placed at height 0 under the character and ignores the shake. The sprite is
    // still drawn afterwards in this pass, lowered so that its height becomes Y times the factor:
    // Y = 2 with a factor of 0.25 adds -1.5 and shows it at 0.5.
    if (style == RenderStyleEnum::shadow) {
        if (view_gfx().shadowBlobEnabled) {
            const Blob blob = shadow_blob(character, graphics);
            const Vec3 ground{static_cast<float>(character.X()), 0, static_cast<float>(character.Z())};
            shadow_blob_drawing::draw(ground, Vec2{blob.width, blob.depth}, blob.opacity * *shown);
        }
        // Drawn lower rather than moved: the sprite's height is simulated.
        offset.y += static_cast<float>(character.Y()) * (graphics.shadowOffsetWithHeightFactor - 1);
    }
    const FixVec2 scale = character.get_Scale();
    AnimatedSprite& sprite = *character.sprite;
    // Dims a local copy for a spectator; writing to sprite._color would darken it further on every
    // draw.
    const Color_s color = character.IsSpectator() ? sprite._color * 0.1f : sprite._color;
    sprite_drawing::draw_ex(sprite, offset, style, Vec2{static_cast<float>(scale.x), static_cast<float>(scale.y)},
                            flag && character.IsBelowZero(), Vec2{1, 1}, color, *shown);
    draw_held_weapon(character, offset, style, flag, *shown);
}

}  // namespace character_drawing

// These queries use the sprite without the null test that draw() makes, so a character must have
// its sprite before it is put in a sorted list.
float CharacterDrawable::DrawOrder() const { return _character->sprite->DrawOrder(); }
float CharacterDrawable::GameplayPlaneDrawOrder() const { return _character->sprite->GameplayPlaneDrawOrder(); }
float CharacterDrawable::Slope() const { return _character->sprite->Slope(); }
BoundingBox2d_s CharacterDrawable::Bounds() const { return _character->sprite->Bounds(); }
DetailEnum CharacterDrawable::IsDetail() const { return _character->sprite->IsDetail(); }
bool CharacterDrawable::IsBelowZero() const { return _character->IsBelowZero(); }
float CharacterDrawable::SlopeX() const { return static_cast<float>(_character->X()); }

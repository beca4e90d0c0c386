/*
 * Runs the animated sprites of the decor. Each frame update makes the AnimatedSprite if needed,
 * picks what it plays and advances it; draw then places and draws it, and does nothing before the
 * first update. Plain sprites take their place from the decor data and step through a list of
 * names. Interactive ones own their position and go from Idle through Start, Roll or Active when a
 * character comes near, then are hidden off camera and return to rest after a cooldown. Starting
 * an animation goes through internal_play_animation, which mutes hidden sprites.
 */
#include "render/decor_animated_sprites.h"

#include "core/random_generator.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/asset_ref_report.h"
#include "platform/audio.h"
#include "render/com.h"
#include "render/decor_sprite_animations.h"
#include "render/decor_sprites.h"
#include "render/game_drawer.h"
#include "render/sprite_drawing.h"
#include "render/view_shaders.h"
#include "schema/decor_data.h"

#include <cctype>
#include <cmath>
#include <typeinfo>

namespace decor_animated_sprites {

namespace {

using Override = utils::BoolOverrideEnum;

// The names the interactive behaviour plays, made once so a frame that only
// compares them allocates nothing.
const String& idle_name()
{
    static const String name("Idle");
    return name;
}
const String& start_name()
{
    static const String name("Start");
    return name;
}
const String& roll_name()
{
    static const String name("Roll");
    return name;
}
const String& active_name()
{
    static const String name("Active");
    return name;
}

// Takes the view away while the sprite is not visible, so that what its
// frames play (effects, particles) stays silent.
class SilentWhileHidden {
public:
    // The current view is saved before the body can replace it, and the destructor puts it back on
    // every way out of the scope.
    SilentWhileHidden(DecorObject::SpriteAnimation& sprite, DecorInstance& instance) : _view(com::View())
    {
        if (!decor_sprites::is_visible(sprite, instance)) com::set_current_view(nullptr);
    }
    ~SilentWhileHidden() { com::set_current_view(_view); }
    // A copy would restore the view a second time, at the wrong moment.
    SilentWhileHidden(const SilentWhileHidden&) = delete;
    SilentWhileHidden& operator=(const SilentWhileHidden&) = delete;

private:
    GameDrawer* _view;
};

// Matches anywhere in the name and minds the case: "Active2" matches, "Inactive" does not.
bool is_active_name(std::string_view name) { return name.find("Active") != std::string_view::npos; }

// Looks only at the forced override that hide sets, not at other reasons for a sprite to be
// invisible.
bool hidden(const DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    return sprite.get_instance(instance).visibleOverride == Override::forceFalse;
}

// Keeps copies of one asset from moving in step. It needs the animation to be chosen already,
// since the range is that animation's frame count.
void random_start_frame(AnimatedSprite& animated)
{
    if (animated.animationId >= 0) animated.frame = Fix::from_int(utils::random.Next(0, animated.FrameCount()));
}

// "Active", or else "Active<n>" with n drawn among the asset's active
// animations (0 when it has none), looping.
void play_active(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    AnimatedSprite& animated = *sprite._instance;
    if (animated.has_animation(active_name())) {
        internal_play_animation(sprite, instance, active_name(), -1, true);
        return;
    }
    // The number comes from a count and is not checked against the names, so numbered animations
    // have to run from Active0 without gaps.
    int32_t count = 0;
    if (const std::shared_ptr<AnimatedSpriteData> data = animated.Data())
        for (const std::shared_ptr<AnimatedSpriteData::Animation>& animation : data->RuntimeAnimArray())
            if (animation && is_active_name(animation->name.view_or_empty())) ++count;
    const int32_t n = utils::random.Next(0, count);
    internal_play_animation(sprite, instance, String("Active" + std::to_string(n)), -1, true);
}

bool has_frame_commands(AnimatedSpriteData& data)
{
    for (const std::shared_ptr<AnimatedSpriteData::Animation>& animation : data.RuntimeAnimArray())
        if (animation && !animation->runtimeFrameArray.is_null())
            for (const AnimatedSpriteData::RuntimeFrame_s& frame : animation->runtimeFrameArray)
                if (frame.function) return true;
    return false;
}

float cooldown()
{
    // Taken once from a default-constructed config, and used while no config is cached.
    static const float fallback = GraphicsConfigData().interactiveSpriteCooldown;
    const std::shared_ptr<GraphicsConfigData> config = view_shaders::cached_graphics_config();
    return config ? config->interactiveSpriteCooldown : fallback;
}

void hide(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    // Set before Idle starts, so that the visibility test in internal_play_animation already sees
    // the override. The position is left alone here; return_to_rest resets it.
    sprite.get_instance(instance).visibleOverride = Override::forceFalse;
    internal_play_animation(sprite, instance, idle_name(), -1, true);
    sprite.interactiveSpriteCooldown = cooldown();
}

// The first character of the level whose decor point (x, -z, 0) lies
// strictly within reach of the animated sprite's position.
const Character* character_within_reach(const DecorObject::SpriteAnimation& sprite, const AnimatedSprite& animated)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return nullptr;
    const Vec3 at = animated.position.obsolete_float();
    // Squared, to compare with the squared distance without a root.
    const float reach = sprite.interactiveDistance * sprite.interactiveDistance;
    const auto within = [&](const PhysicalObjectBase* object) -> const Character* {
        // The exact type is asked for, so a class derived from Character does not count. The
        // sprite test also lets interact use the found character's sprite unchecked.
        if (object == nullptr || typeid(*object) != typeid(Character) || !object->sprite) return nullptr;
        const Vec3 p = object->sprite->position.obsolete_float();
        const float dx = p.x - at.x;
        // The ground's z runs against the decor's y: a character at z -2 stands at decor y 2. The
        // decor sprite's own depth counts as distance too, so with a reach of 2 the offsets 1, 1
        // and 1 give 3 < 4 and match.
        const float dy = -p.z - at.y;
        const float dz = -at.z;
        return dx * dx + dy * dy + dz * dz < reach ? static_cast<const Character*>(object) : nullptr;
    };
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (const Character* found = within(character.get())) return found;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
        if (const Character* found = within(object.get())) return found;
    return nullptr;
}

void return_to_rest(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    AnimatedSprite& animated = *sprite._instance;
    // Cleared before Idle is played, so that a sprite that shows again is no longer muted by the
    // override.
    sprite.get_instance(instance).visibleOverride = Override::none;
    // Decor data is in hundredths of a unit: 250 becomes 2.5.
    animated.position = FixVec3(Vec3{static_cast<float>(sprite.position.x) * 0.01f, static_cast<float>(sprite.position.y) * 0.01f,
                                     static_cast<float>(sprite.position.z) * 0.01f});
    animated.flipX = sprite.scaleMultiplier.x < 0;
    internal_play_animation(sprite, instance, idle_name(), -1, true);
    if (!sprite.synchronize) random_start_frame(animated);
}

// Steps through the sprite's states once per update, before the animation advances. The name is
// read afresh by each test, so a change made by one step is seen by the steps below it in the same
// call.
void interact(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, float dt, bool created, float decorScale)
{
    AnimatedSprite& animated = *sprite._instance;
    const BoundingBox2d_s cameras = game::get_FloatCamerasBounds();
    if (sprite.interactiveSpriteCooldown > 0) sprite.interactiveSpriteCooldown -= dt;

    // A hidden sprite comes back only after its cooldown and while its decor bounds are off
    // camera, so it does not pop up in view. A new one is put at rest at once, which replaces the
    // animation update has just chosen.
    if (created || (hidden(sprite, instance) && sprite.interactiveSpriteCooldown <= 0 &&
                    !decor_sprites::bounds(sprite, decorScale).intersects(cameras)))
        return_to_rest(sprite, instance);

    const auto playing = [&](std::string_view name) { return animated.AnimationName().view_or_empty() == name; };
    // Only a visible sprite on camera and in Idle reacts, so one already rolling or active is not
    // triggered again.
    if (playing("Idle") && !hidden(sprite, instance) && animated.Bounds().intersects(cameras)) {
        if (const Character* character = character_within_reach(sprite, animated)) {
            // Flipped when the character stands to the right.
            animated.flipX = animated.position.x < character->sprite->position.x;
            if (animated.has_animation(start_name())) internal_play_animation(sprite, instance, start_name(), -1, false);
            else if (animated.has_animation(roll_name())) internal_play_animation(sprite, instance, roll_name(), -1, false);
            else play_active(sprite, instance);
        }
    }

    // Start is played once, so its end leads into the looping Active.
    if (playing("Start") && animated.finished) play_active(sprite, instance);

    if (sprite.interactiveFallInHoles && playing("Roll") &&
        game::get_is_point_inside_active_zone(FixVec2{animated.position.x, animated.position.y}, DecorZoneEnum::hole) != nullptr) {
        // Falling speeds up by itself: the depth d below rest becomes 1.5 * d + 0.01 per call, 655
        // being about 0.01 in raw units. From rest it goes 0.01, 0.025, 0.0475 and so on, to about
        // 0.32 at the seventh call and 0.49 at the eighth. That passes 0x5555, a third of a unit,
        // and the sprite is hidden.
        const Fix rest = Fix::from_float(sprite.FloatPosition().y);
        Fix& y = animated.position.y;
        y = y + (y - rest) / Fix::from_int(2) - Fix(655);
        if ((rest - y).raw > 0x5555) {
            hide(sprite, instance);
            audio::post_event("tin_can_has_fallen");
        }
    }

    // Goes idle where the roll ended, so a character can set it rolling again from there.
    if (playing("Roll") && animated.finished) internal_play_animation(sprite, instance, idle_name(), -1, true);

    // Once off camera, a sprite that is active or has left its place is hidden, which starts the
    // cooldown; an undisturbed one stays. Places are compared in whole units: with rest at 2.4,
    // 2.9 counts as unmoved and 3.1 as moved.
    if (!hidden(sprite, instance) && !animated.Bounds().intersects(cameras)) {
        const Vec2 rest = sprite.FloatPosition();
        const bool moved = animated.position.x.to_int() != static_cast<int32_t>(rest.x) ||
                           animated.position.y.to_int() != static_cast<int32_t>(rest.y);
        if (is_active_name(animated.AnimationName().view_or_empty()) || moved) hide(sprite, instance);
    }
}

// With loop, the next name (after the current one's first place, or after
// the first when the current one is not listed), each once, in a circle.
void play_next(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    if (sprite.animationNameArray.is_null() || sprite.animationNameArray.Length() == 0) {
        internal_play_animation(sprite, instance, String(), 0, false);
        return;
    }
    const Array<String>& names = sprite.animationNameArray;
    const String current = sprite._instance->AnimationName();
    int32_t at = 0;
    for (int32_t i = 0; i < names.Length(); ++i)
        if (names[i].view_or_empty() == current.view_or_empty()) {
            at = i;
            break;
        }
    // With three names the third leads back to the first. A single name follows itself, and an
    // unlisted current name leads to the second.
    internal_play_animation(sprite, instance, names[(at + 1) % names.Length()], -1, false);
}

}  // namespace

// Does nothing until update has made the instance.
void internal_play_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const String& name,
                             int32_t id, bool loop)
{
    if (!sprite._instance) return;
    // Needs its name: an unnamed temporary would end with this statement and give the view back
    // before the animation starts.
    SilentWhileHidden silent(sprite, instance);
    sprite._instance->play_animation_scaled(Fix::from_int(-1), name, id,
                                            loop ? AnimatedSprite::AnimationMode::Loop : AnimatedSprite::AnimationMode::OneShot,
                                            true, false, Fix());
}

void play_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const String& name, bool reset)
{
    // Recorded on the sprite even when there is no instance yet to play it.
    sprite.play_procedural_animation(name, reset);
    internal_play_animation(sprite, instance, name, -1, false);
}

void update(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, float dt)
{
    const std::string_view path = sprite.animatedSpriteDataRef.path.view_or_empty();
    // A changed asset path also counts as new, and the instance is rebuilt from the new data.
    const bool created = !sprite._instance || sprite._instance->dataRef.path.view_or_empty() != path;
    const bool named = !sprite.animationNameArray.is_null() && sprite.animationNameArray.Length() > 0;
    if (created) {
        sprite._instance = std::make_shared<AnimatedSprite>(String(path));
        AnimatedSprite& animated = *sprite._instance;
        const std::shared_ptr<AnimatedSpriteData> data = animated.Data();
        // Checked only on creation, so the error is not reported every frame.
        if (data && has_frame_commands(*data))
            utils::data_error("decor " + std::string(sprite.Name().view_or_empty()),
                              "frame commands of " + std::string(path) + " do not run in the decor");
        if (!named) {
            if (data && data->RuntimeAnimArray().Length() > 0) internal_play_animation(sprite, instance, String(), 0, false);
        } else {
            animated.set_AnimationName(sprite.animationNameArray[0]);
        }
        // Comes after the choice of animation, whose frame count it draws from.
        if (!sprite.synchronize) random_start_frame(animated);
    }
    AnimatedSprite& animated = *sprite._instance;
    // A plain sprite takes its flip from the sign of the scale each frame, while an interactive
    // one keeps the flip that interact gave it.
    if (!sprite.interactive) animated.flipX = sprite.scaleMultiplier.x < 0;
    else interact(sprite, instance, dt, created, instance._data ? instance._data->scale : 1.0f);

    if (sprite._animationEnabled) {
        FixVec2 motion;
        {
            SilentWhileHidden silent(sprite, instance);
            // Animation time is counted in sixtieths of a second, so a dt of 1/30 advances it by
            // 2.
            motion = animated.update_animation(Fix::from_float(dt * 60.0f), false);
        }
        // Movement stored in the animation carries only interactive sprites along; draw puts the
        // others back at their decor place.
        if (sprite.interactive) {
            animated.position.x = animated.position.x + motion.x;
            animated.position.y = animated.position.y + motion.y;
        }
    }

    // At the end a looping sprite goes to its next name. Another one stops advancing until
    // restart_on_music_event enables it again.
    if (!sprite.interactive && animated.finished) {
        if (sprite.loop) play_next(sprite, instance);
        else sprite._animationEnabled = false;
    }
}

void play_quake_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite.animatedSpriteDataRef.IsNull() ? nullptr : asset_ref_report::get_or_report(sprite.animatedSpriteDataRef);
    if (!data) return;
    const Array<std::shared_ptr<AnimatedSpriteData::Animation>> animations = data->RuntimeAnimArray();
    // Accepts names that begin with "quake" in any case, so "Quake2" passes and "Earthquake" does
    // not. The cast is needed because toupper is undefined for negative characters.
    const auto candidate = [](const std::shared_ptr<AnimatedSpriteData::Animation>& animation) {
        if (!animation) return false;
        const std::string_view name = animation->name.view_or_empty();
        if (name.size() < 5) return false;
        for (size_t i = 0; i < 5; ++i)
            if (std::toupper(static_cast<unsigned char>(name[i])) != "QUAKE"[i]) return false;
        return true;
    };
    int32_t count = 0;
    for (const auto& animation : animations) count += candidate(animation) ? 1 : 0;
    if (count == 0) return;
    int32_t chosen = utils::random.Next(0, count);
    for (const auto& animation : animations)
        if (candidate(animation) && chosen-- == 0) {
            internal_play_animation(sprite, instance, animation->name, -1, false);
            return;
        }
}

void restart_on_music_event(DecorObject::SpriteAnimation& sprite, DecorInstance& instance)
{
    internal_play_animation(sprite, instance, String(), -1, false);
    // Undoes the stop that update sets at the end of a non-looping sprite; without it the
    // restarted animation would not advance.
    sprite._animationEnabled = true;
}

void draw(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style,
          bool flag)
{
    if (style == RenderStyleEnum::shadow || !sprite._instance) return;
    AnimatedSprite& animated = *sprite._instance;
    Vec3 pos{static_cast<float>(sprite.position.x) * 0.01f, static_cast<float>(sprite.position.y) * 0.01f,
             sprite.onGameplayPlane ? 0.0f : static_cast<float>(sprite.position.z) * 0.01f};
    if (decor_animations::hidden_by_blinks(sprite)) return;
    // Multiplies the scale below, and stays 1 for a sprite without a BackAndForth motion.
    Vec2 sc{1, 1};
    if (const auto* motion = sprite.first_animation<DecorSpriteAnimation::BackAndForth>()) {
        const Vec2 offset = decor_animations::offset(*motion, view.animationTime, sc);
        pos.x += offset.x;
        pos.y += offset.y;
    }
    const Color_s own = decor_sprites::draw_color(sprite, instance);
    const Color_s color = decor_sprites::blended_color(sprite, own, own);
    // A plain sprite's position is rewritten from the decor data on every draw. An interactive one
    // has moved by itself, so its own position replaces pos, along with any offset added above.
    if (!sprite.interactive) animated.position = FixVec3(pos);
    else pos = animated.position.obsolete_float();
    const Vec2 rs = decor_sprites::render_scale(sprite, instance._data ? instance._data->scale : 1.0f);
    // The sign is dropped because flipX already mirrors the sprite; a negative x scale would
    // mirror it back.
    const Vec2 scale{sc.x * std::fabs(rs.x), sc.y * std::fabs(rs.y)};
    if (!sprite.onGameplayPlane) sprite_drawing::draw_ex(animated, pos, scale, color, -1);
    else sprite_drawing::draw_ex(animated, Vec3{0, 0, 0}, style, scale, flag, sprite.lightFactors, color, 1.0f);
}

}  // namespace decor_animated_sprites

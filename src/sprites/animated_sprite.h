#pragma once
// AnimatedSprite: the one playing instance of an animated-sprite asset, used
// by characters, level objects, decor, particles and GUI nodes. It is part of
// the simulated state: the frame advances in 16.16 fixed point, the root
// motion of entered frames and their commands belong to the step, and a
// feedback's sprite effects (glow, shield, colorize, palette, continuous
// particles) play on it with their timers. Simulated objects own their
// sprite and write it into game dumps (PickupInstance is its stored kind 2;
// other kinds, such as particle sprites, cannot be written).
//
// _scale, _color and obsoleteFrameDuration are presentation values outside
// the stored form. Main thread only.

#include "core/color.h"
#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/texture_proxy.h"
#include "sprites/render_style_enum.h"
#include "sprites/sorted_drawable.h"
#include "schema/animated_sprite_effect_data.h"
#include "schema/feedback_data.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class AnimatedSprite : public ISortedDrawable {
public:
    enum class AnimationMode : int32_t { OneShot = 0, Loop = 1, LoopBackAndForth = 2 };

    // A feedback's sprite effect playing on the sprite: the side it plays
    // (the feedback's source or receiver effect), the time left of the
    // current run and of the pause before the next, and the phase of its
    // periodic particle emission.
    struct FeedbackInstance_s {
        AssetRef_s<FeedbackData> dataRef;
        float timer = 0;  // seconds
        bool isSource = false;
        float pause = 0;  // seconds
        ParticleEmitterInstance_s particleEmitterInstance;
        int32_t emitDesync = 0;  // frames

        // The sprite effect of the instance's side, or none.
        std::shared_ptr<AnimatedSpriteEffectData> Effect();
        // The longer of the effect's run and the feedback's emitter.
        float Duration();
        // Seconds between runs; negative for an effect that plays once.
        float PauseBeforeLoop();
    };

    using Animation_t = AnimatedSpriteData::Animation;
    using Frame_t = AnimatedSpriteData::RuntimeFrame_s;
    using Layer_t = AnimatedSpriteData::SpriteDrawingCommand_s;

    AnimatedSprite() = default;
    explicit AnimatedSprite(String path) { dataRef.set_Path(std::move(path)); }
    ~AnimatedSprite() override = default;

    // --- State as properties (animated_sprite_playback.cpp) ---
    std::shared_ptr<AnimatedSpriteData> Data() { return dataRef.get(); }
    Vec3 FloatPosition() const { return position.obsolete_float(); }
    void set_FloatPosition(Vec3 value) { position = FixVec3(value); }
    float FloatRotation() const { return rotation.obsolete_float(); }
    void set_FloatRotation(float value) { rotation = Fix::from_float(value); }
    Fix Direction() const { return flipX ? Fix::from_int(-1) : Fix::from_int(1); }
    void set_Direction(Fix value) { flipX = value < Fix(); }
    float FloatDirection() const { return flipX ? -1.0f : 1.0f; }
    void set_FloatDirection(float value) { flipX = value < 0; }
    int32_t DisplayedFrame() const;
    // The record playing: "Missing" for an id outside the asset's animations.
    std::shared_ptr<Animation_t> Animation();
    void set_Animation(const std::shared_ptr<Animation_t>& animation);
    AnimationEnum get_AnimationEnum();
    void set_AnimationEnum(AnimationEnum slot);
    // The playing record's name (the record outlives the call: the asset,
    // or the process-wide "Missing" record, holds it).
    const String& AnimationName();
    void set_AnimationName(const String& name);
    // Frames played: the record's frames less its trail, at least 0.
    int32_t FrameCount();
    // frame / (FrameCount - 1), or 1 for one frame or none.
    Fix Ratio();
    // The frame shown (the whole part of `frame`, clamped into the record),
    // or none for a record without frames.
    Frame_t* current_frame();

    // --- Playing ---
    void play_animation_scaled(Fix totalTime, const String& name, int32_t id, AnimationMode mode, bool forward,
                               bool runFunction, Fix startFrame);
    void play_animation(const String& name, int32_t id, AnimationMode mode, bool forward, bool runFunction,
                        Fix startFrame);
    void play_animation_ex(const String& name, int32_t id, bool loop, bool forward, bool runFunction, Fix startFrame);
    bool play_animation_if_exists(const String& name, bool loop, bool forward, bool runFunction, Fix startFrame);
    bool has_animation(const String& name);
    void PlayAnimation(AnimationEnum slot, AnimationMode mode, float frameDuration, bool forward);
    void InitializeStandardOneShot(AnimationEnum slot);

    // --- Advancing (part of the simulated step) ---
    // Advances the frame by dt frames (times the multiplier and the game's
    // speed factor) and returns the summed root motion of the frames entered.
    FixVec2 update_animation(Fix dt, bool runFunctions);
    FixVec2 update_animation(bool runFunctions) { return update_animation(Fix::from_int(1), runFunctions); }
    void execute_current_frame_function();
    // One logic frame of the sprite effects.
    void update_effects();

    // --- Feedbacks ---
    void add_feedback(AssetRef_s<FeedbackData>& feedback, bool isSource);
    void add_feedback_unique(AssetRef_s<FeedbackData>& feedback, bool isSource);
    bool feedback_is_playing(const AssetRef_s<FeedbackData>& feedback) const;
    void remove_feedback(const AssetRef_s<FeedbackData>& feedback);
    void remove_all_feedbacks() { effectList.Clear(); }

    // --- Anchors of the current frame ---
    FixVec2 get_grab_offset(int32_t n);
    Fix get_grab_z_offset(int32_t n);
    int32_t get_grab_frame(int32_t n);
    bool get_grab_back_from_source(int32_t n);
    bool try_get_weapon_dummy(AnimatedSpriteData::WeaponDummy_s& dummy);

    // --- Layers and bounds (animated_sprite_layers.cpp; the view draws the
    // sprite: render/sprite_drawing.h) ---
    // Hidden, or blinking while the view hides blinking sprites.
    bool should_skip_draw_when(bool blinkHidden) const { return !isVisible || (isBlinking && blinkHidden); }
    // The sorted lists' draw, through SpriteLinks::draw (nothing without a view).
    void draw(RenderStyleEnum style, bool flag) override;
    Array<Layer_t> get_current_sprite_drawing_command_array();
    std::shared_ptr<SpriteData> get_spriteData(Layer_t& command);
    Vec2 get_sprite_size();
    Vec2 get_sprite_offset();
    // World units relative to the sprite, mirrored for flipX.
    BoundingBox2d_s LocalBounds();
    BoundingBox2d_s Bounds() const override;
    float DrawOrder() const override { return position.z.obsolete_float(); }
    float GameplayPlaneDrawOrder() const override { return position.z.obsolete_float(); }
    float Slope() const override { return 0; }
    DetailEnum IsDetail() const override { return DetailEnum::auto_; }

    // The asset dataRef resolves to, or none; held by dataRef's cached object.
    // Reads that cache directly while it is current (the sprite is main
    // thread only), so a draw asks no lock for it.
    AnimatedSpriteData* resolved_data();
    // Whether resolved_data() answers `data` (not none) from dataRef's cached
    // object: a walk over many sprites may reuse what it took from the data
    // of the sprite before.
    bool resolves_to(const AnimatedSpriteData* data) const
    {
        return data != nullptr && dataRef.strongRef.get() == data &&
               dataRef.version == asset_cache::get_assetByIdVersion() && dataRef.IsNotNull();
    }

protected:
    // Animation() as a reference to the record kept in _animationLookup.
    const std::shared_ptr<Animation_t>& playing_animation();
    // The frame advance of update_animation through `animation` (the record
    // playing): false, changing nothing, when it has no frames to play. The
    // root motion of the frames entered is added to *motion when given.
    bool advance_frame(const Animation_t& animation, Fix dt, bool runFunctions, FixVec2* motion);
    // Whether the game's time factor leaves a whole frame step whole (one,
    // or no game): asked once for a pool of particles stepping.
    static bool plain_game_speed();
    // advance_frame(animation, 1, false, nullptr), the particles' step, with
    // plainGameSpeed as plain_game_speed() gives it: one move without the
    // loop while the step is a whole frame.
    bool advance_one_frame(const Animation_t& animation, bool plainGameSpeed)
    {
        const Fix one = Fix::from_int(1);
        if (frameDurationMultiplier != one || !plainGameSpeed) return advance_frame(animation, one, false, nullptr);
        const int32_t length = animation.Length();
        const int32_t count = std::max(0, length - animation.effectTrailDuration);
        if (count == 0) return false;
        move_frame(one, Fix::from_int(count - 1), Fix::from_int(length));
        return true;
    }
    // A one-shot that finished with trail frames leaves them playing as a
    // particle of the view's feedback pool.
    void leave_effect_trail(const Animation_t& animation)
    {
        if (finished && animation.effectTrailDuration > 0) leave_trail_particle(animation);
    }

private:
    // Moves the frame by step (at most one frame) as the mode plays: wraps,
    // or stops at the ends of a one-shot of `last` + 1 frames.
    void move_frame(Fix step, Fix last, Fix length)
    {
        frame = forward ? frame + step : frame - step;
        if (Mode == AnimationMode::OneShot) {
            if (frame < Fix() || frame > last) {
                frame = std::clamp(frame, Fix(), last);
                finished = true;
            }
        } else if (frame < Fix() || frame > length - Fix::from_int(1)) {
            frame = (frame + length) % length;
        }
    }
    void leave_trail_particle(const Animation_t& animation);

    // The animation record last looked up, with what it was looked up from:
    // used again while dataRef holds the same asset at the same asset cache
    // version (the references' own re-resolution rule) and the id is the same.
    struct AnimationLookup_s {
        std::shared_ptr<AnimatedSpriteData> data;
        uint32_t version = 0;
        int32_t animationId = -1;
        std::shared_ptr<Animation_t> animation;
    };
    AnimationLookup_s _animationLookup;

public:

    AssetRef_s<AnimatedSpriteData> dataRef;
    FixVec3 position;  // z orders drawing; off the gameplay plane the display position is (x, y - z)
    bool flipX = false;
    Fix rotation;  // radians
    int32_t animationId = -1;
    AnimationMode Mode = AnimationMode::OneShot;
    bool forward = true;
    Fix frame;
    Fix frameDurationMultiplier = Fix::from_int(1);
    bool finished = false;
    List<FeedbackInstance_s> effectList = List<FeedbackInstance_s>::make();
    bool isBlinking = false;
    bool isVisible = true;
    int32_t glitchTimer = 0;  // frames of the glitch fade-out
    AssetRef_s<TextureProxy> paletteRefOverride;
    Vec2 _scale{1.0f, 1.0f};
    Color_s _color = Color_s::white;
    float obsoleteFrameDuration = 2.0f;
};
KEX_ENUM(AnimatedSprite::AnimationMode, OneShot, Loop, LoopBackAndForth)
KEX_STRUCT(AnimatedSprite::FeedbackInstance_s,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, isSource),
    KEX_FIELD(4, pause),
    KEX_FIELD(5, particleEmitterInstance),
    KEX_FIELD(6, emitDesync))
KEX_CLASS(AnimatedSprite,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(3, position),
    KEX_FIELD(4, flipX),
    KEX_FIELD(5, rotation),
    KEX_FIELD(6, animationId),
    KEX_FIELD(7, Mode),
    KEX_FIELD(8, forward),
    KEX_FIELD(9, frame),
    KEX_FIELD(10, frameDurationMultiplier),
    KEX_FIELD(11, finished),
    KEX_FIELD(12, effectList),
    KEX_FIELD(13, isBlinking),
    KEX_FIELD(14, isVisible),
    KEX_FIELD(15, glitchTimer),
    KEX_FIELD(16, paletteRefOverride),
    KEX_PROTO_ROOT)

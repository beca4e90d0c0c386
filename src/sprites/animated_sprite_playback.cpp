// Playing an animated sprite: choosing the record, advancing the frame in
// fixed point, running frame commands, the sprite effects and their
// particles, and the anchors of the current frame.
#include "sprites/animated_sprite.h"

#include "core/fix_math.h"
#include "core/random_generator.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_ref_report.h"
#include "sprites/sprite_links.h"

#include <algorithm>

namespace {

const Fix one = Fix::from_int(1);

// A uniform value in [0, 1) from the presentation generator.
float presentation_sample()
{
    // The factor is about 1 / 2^31, so a sample of 2^30 gives about 0.5.
    return static_cast<float>(utils::random.InternalSample()) * 4.656613e-10f;
}

}  // namespace

int32_t AnimatedSprite::DisplayedFrame() const
{
    return math::floor_to_int(frame);
}

// Reuses the strong reference while its version still equals the asset cache's, and goes through
// get_or_report otherwise. The pointer is borrowed and may be null.
AnimatedSpriteData* AnimatedSprite::resolved_data()
{
    if (dataRef.strongRef && dataRef.version == asset_cache::get_assetByIdVersion() && dataRef.IsNotNull())
        return dataRef.strongRef.get();
    return asset_ref_report::get_or_report(dataRef).get();
}

// Remembers the last look-up, keyed by asset, version and animation id, so repeated calls for one
// animation skip the array. The result refers to _animationLookup, which a later call may
// overwrite: code that lets the animation change while it works must hold a copy, as Animation()
// gives.
const std::shared_ptr<AnimatedSprite::Animation_t>& AnimatedSprite::playing_animation()
{
    AnimatedSpriteData* data = resolved_data();
    if (!data || animationId < 0) return AnimatedSpriteData::defaultMissingAnimation();
    AnimationLookup_s& last = _animationLookup;
    if (last.data.get() == data && last.version == dataRef.version && last.animationId == animationId) return last.animation;
    const Array<std::shared_ptr<Animation_t>> animations = data->RuntimeAnimArray();
    // An id past the end and an empty slot both lead to the "Missing" record, and that answer is
    // remembered like a found one.
    const bool found = animationId < animations.Length() && animations[animationId];
    last = {dataRef.strongRef, dataRef.version, animationId,
            found ? animations[animationId] : AnimatedSpriteData::defaultMissingAnimation()};
    return last.animation;
}

std::shared_ptr<AnimatedSprite::Animation_t> AnimatedSprite::Animation()
{
    return playing_animation();
}

void AnimatedSprite::set_Animation(const std::shared_ptr<Animation_t>& animation)
{
    const std::shared_ptr<AnimatedSpriteData> data = Data();
    // -1 stands for no animation: playing_animation() answers it with the "Missing" record, so
    // callers need no null check.
    animationId = animation && data ? data->get_animation_id(animation->name) : -1;
}

AnimationEnum AnimatedSprite::get_AnimationEnum()
{
    return Animation()->_enum;
}

void AnimatedSprite::set_AnimationEnum(AnimationEnum slot)
{
    const std::shared_ptr<AnimatedSpriteData> data = Data();
    animationId = data ? data->get_animation_id(slot, false) : -1;
}

const String& AnimatedSprite::AnimationName()
{
    return playing_animation()->name;
}

void AnimatedSprite::set_AnimationName(const String& name)
{
    const std::shared_ptr<AnimatedSpriteData> data = Data();
    animationId = data ? data->get_animation_id(name) : -1;
}

int32_t AnimatedSprite::FrameCount()
{
    const std::shared_ptr<Animation_t>& animation = playing_animation();
    // The last effectTrailDuration records are not played: 10 records with a trail of 3 give 7
    // frames. A trail longer than the array gives 0, not a negative count.
    return std::max(0, animation->Length() - animation->effectTrailDuration);
}

// How far playback has come, 1 being the last playable frame: frame 2 of 5 gives 2 / 4 = 0.5. One
// frame or none counts as complete, which also keeps the divisor above zero.
Fix AnimatedSprite::Ratio()
{
    const int32_t count = FrameCount();
    return count > 1 ? frame / Fix::from_int(count - 1) : one;
}

// Null only when the animation has no records. The clamp uses the whole array, trail records
// included, unlike FrameCount().
AnimatedSprite::Frame_t* AnimatedSprite::current_frame()
{
    const std::shared_ptr<Animation_t>& animation = playing_animation();
    const int32_t length = animation->Length();
    if (length == 0) return nullptr;
    // The records outlive the call: the asset (or the process-wide
    // "Missing" record) holds them.
    return &animation->runtimeFrameArray[std::clamp(static_cast<int32_t>(frame), 0, length - 1)];
}

// A non-null name wins over id; with a null name and id -1 the current animation is kept and only
// restarted. A negative totalTime plays at normal speed, zero marks the animation finished at
// once, and a positive one sets the speed so that all records pass in that time.
void AnimatedSprite::play_animation_scaled(Fix totalTime, const String& name, int32_t id, AnimationMode mode, bool forward_,
                                           bool runFunction, Fix startFrame)
{
    if (!name.is_null()) {
        const std::shared_ptr<AnimatedSpriteData> data = Data();
        animationId = data ? data->get_animation_id(name) : -1;
    } else if (id != -1) {
        animationId = id;
    }
    Mode = mode;
    forward = forward_;
    finished = false;
    if (forward) {
        frame = startFrame;
    } else {
        // Without playable frames there is no last one to start from.
        const int32_t count = FrameCount();
        // Counts back from the end and wraps: with 8 playable frames, startFrame 0 gives 7 and
        // startFrame 3 gives (3 + 8 - 1) % 8 = 2.
        frame = count > 0 ? (startFrame + Fix::from_int(count) - one) % Fix::from_int(count) : Fix();
    }
    if (totalTime < Fix()) {
        frameDurationMultiplier = one;
    } else if (totalTime == Fix()) {
        frameDurationMultiplier = one;
        finished = true;
    } else {
        // 12 records over a totalTime of 6 give a multiplier of 2. Length() counts the trail
        // records too.
        frameDurationMultiplier = Fix::from_int(Animation()->Length()) / totalTime;
    }
    // Runs last because the command receives the sprite itself: whatever it changes there is not
    // overwritten by the set-up above.
    if (runFunction) execute_current_frame_function();
}

void AnimatedSprite::play_animation(const String& name, int32_t id, AnimationMode mode, bool forward_, bool runFunction,
                                    Fix startFrame)
{
    play_animation_scaled(Fix::from_int(-1), name, id, mode, forward_, runFunction, startFrame);
}

void AnimatedSprite::play_animation_ex(const String& name, int32_t id, bool loop, bool forward_, bool runFunction,
                                       Fix startFrame)
{
    play_animation(name, id, loop ? AnimationMode::Loop : AnimationMode::OneShot, forward_, runFunction, startFrame);
}

// When the name is not found, the sprite is left untouched and goes on with what it was playing.
bool AnimatedSprite::play_animation_if_exists(const String& name, bool loop, bool forward_, bool runFunction, Fix startFrame)
{
    if (!has_animation(name)) return false;
    play_animation_ex(name, -1, loop, forward_, runFunction, startFrame);
    return true;
}

bool AnimatedSprite::has_animation(const String& name)
{
    const std::shared_ptr<AnimatedSpriteData> data = Data();
    return data && data->get_animation_id(name) != -1;
}

// Unlike play_animation_scaled(), this does not run the command of the starting frame.
void AnimatedSprite::PlayAnimation(AnimationEnum slot, AnimationMode mode, float frameDuration, bool forward_)
{
    set_AnimationEnum(slot);
    Mode = mode;
    obsoleteFrameDuration = frameDuration;
    forward = forward_;
    finished = false;
    frameDurationMultiplier = one;
    frame = forward ? Fix() : Fix::from_int(std::max(0, FrameCount() - 1));
}

void AnimatedSprite::InitializeStandardOneShot(AnimationEnum slot)
{
    set_AnimationEnum(slot);
    Mode = AnimationMode::OneShot;
    forward = true;
    finished = false;
    frameDurationMultiplier = one;
}

// Moves the frame in pieces of at most one, so that a long step does not jump over a frame's
// command or displacement: a step of 2.5 from frame 0 moves 1, 1 and 0.5 and enters frames 1 and
// 2. The bounds are taken once from the record passed in, which the caller must keep alive while
// commands run. Returns false only without playable frames.
bool AnimatedSprite::advance_frame(const Animation_t& animation, Fix dt, bool runFunctions, FixVec2* motion)
{
    const int32_t count = std::max(0, animation.Length() - animation.effectTrailDuration);
    if (count == 0) return false;
    // Both factors apply: dt 1 with a multiplier of 2 at half game speed moves one frame. A step
    // of zero skips the loop.
    Fix step = dt * frameDurationMultiplier;
    step = step * sprite_links::get().gameSpeed();
    const Fix last = Fix::from_int(count - 1);
    const Fix length = Fix::from_int(animation.Length());
    while (step > Fix()) {
        const int32_t before = math::floor_to_int(frame);
        const Fix move = step < one ? step : one;
        step = step - move;
        move_frame(move, last, length);
        // Only a change of whole frame counts as entering one: going from 1.25 to 1.75 runs
        // nothing and adds no motion.
        if (math::floor_to_int(frame) != before) {
            if (runFunctions) execute_current_frame_function();
            if (motion == nullptr) continue;
            // Read after the command has run, so a command that changes the frame or the animation
            // also decides which displacement is added.
            if (const Frame_t* entered = current_frame()) {
                FixVec2 displacement(entered->displacement);
                if (flipX) displacement.x = -displacement.x;
                *motion = *motion + displacement;
            }
        }
    }
    return true;
}

bool AnimatedSprite::plain_game_speed() { return sprite_links::get().gameSpeed() == one; }

void AnimatedSprite::leave_trail_particle(const Animation_t& animation)
{
    sprite_links::get().leaveTrailParticle(*this, animation.effectTrailDuration);
}

// Advances the animation by dt, then leaves the trail and emits the particles due from the running
// effects. Returns the summed displacement of the frames entered, for the caller to apply.
FixVec2 AnimatedSprite::update_animation(Fix dt, bool runFunctions)
{
    FixVec2 motion;
    // A copy of the pointer, not the cached reference: a frame command may switch the animation
    // and replace the cached entry while this record is still being read.
    const std::shared_ptr<Animation_t> animation = Animation();
    if (!advance_frame(*animation, dt, runFunctions, &motion)) return motion;
    leave_effect_trail(*animation);

    const SpriteLinks& links = sprite_links::get();
    const int32_t framesElapsed = links.framesElapsed();
    for (int32_t i = 0; i < effectList.Count(); ++i) {
        FeedbackInstance_s& instance = effectList[i];
        const std::shared_ptr<AnimatedSpriteEffectData> effect = instance.Effect();
        if (!effect || !effect->emitParticles) continue;
        // Slides from emitPeriod.x at the start to emitPeriod.y as the timer reaches zero: with x
        // 10, y 2, duration 4 and timer 1 it is 10 - 8 * 0.75 = 4. Without a positive duration it
        // stays at x.
        const int32_t period =
            effect->duration > 0
                ? static_cast<int32_t>(static_cast<float>(effect->emitPeriod.x) +
                                       static_cast<float>(effect->emitPeriod.y - effect->emitPeriod.x) *
                                           (1 - instance.timer / effect->duration))
                : effect->emitPeriod.x;
        // A period below 1 emits on each update, and testing it first keeps the remainder from
        // dividing by zero. emitDesync shifts the phase: period 6 with desync 2 emits on frames 2,
        // 8 and 14.
        if (period >= 1 && (framesElapsed - instance.emitDesync) % period != 0) continue;
        Vec3 offset = effect->emitOffset;
        Vec3 velocity = effect->particleVelocity;
        // particleRotation holds a centre and a spread in degrees: x 90 and y 10 give an angle
        // from 80 to 100, turned into radians by the last factor.
        const float angle = (effect->particleRotation.x - effect->particleRotation.y +
                             presentation_sample() * 2 * effect->particleRotation.y) *
                            0.017453292f;
        if (effect->emitOverWholeSurface) {
            const std::shared_ptr<AnimatedSpriteData> data = Data();
            // Without data the zero box adds nothing to the offset, but the two samples below are
            // still drawn.
            const BoundingBox2d_s surface = data ? BoundingBox2d_s(data->MainHurtBox()) : BoundingBox2d_s::zero;
            offset.x += surface.min.x + (surface.max.x - surface.min.x) * presentation_sample();
            offset.y += surface.min.y + (surface.max.y - surface.min.y) * presentation_sample();
        }
        // Mirrors after the surface point is added, so the whole offset flips around the sprite
        // and not just the effect's own part.
        if (flipX) {
            offset.x = -offset.x;
            velocity.x = -velocity.x;
        }
        // The presentation generator is drawn whether or not a view shows the particle.
        int32_t chosenAnimation = 0;
        if (effect->particleSprite.IsNotNull()) {
            const std::shared_ptr<AnimatedSpriteData> particleData = effect->particleSprite.get();
            const int32_t animations = particleData ? particleData->RuntimeAnimArray().Length() : 0;
            chosenAnimation = utils::random.Next(0, animations);
        }
        links.emitEffectParticle(*this, *effect, offset, velocity, angle, chosenAnimation);
    }
    return motion;
}

void AnimatedSprite::execute_current_frame_function()
{
    Frame_t* entered = current_frame();
    if (entered == nullptr || !entered->function) return;
    sprite_links::get().runFrameFunction(*this, *entered->function);
}

// Steps each effect by one sixtieth of a second: its timer runs down first, then its pause, then
// both are refilled. A negative PauseBeforeLoop() means play once, and such an instance is removed
// on the update after its timer ran out. The loop works on a copy that is written back at the end.
void AnimatedSprite::update_effects()
{
    constexpr float step = 0.016667f;
    for (int32_t i = 0; i < effectList.Count(); ++i) {
        FeedbackInstance_s instance = effectList[i];
        if (instance.timer <= 0) {
            if (instance.PauseBeforeLoop() < 0) {
                // Stepping i back makes the loop visit the instance that moves into this slot. The
                // continue skips the write-back, which would hit the wrong slot.
                effectList.RemoveAt(i--);
                continue;
            }
            if (instance.pause <= 0) {
                instance.timer = instance.Duration();
                instance.pause = instance.PauseBeforeLoop();
            } else {
                instance.pause -= step;
            }
        } else {
            const std::shared_ptr<FeedbackData> feedback = asset_ref_report::get_or_report(instance.dataRef);
            if (feedback && feedback->particleEmitter) {
                BoundingBox2d_s area = LocalBounds();
                area.expand(-0.5f);
                sprite_links::get().emitContinuous(*feedback->particleEmitter, area, FloatPosition(),
                                                   flipX ? -FloatRotation() : FloatRotation(), true, instance.timer, step,
                                                   instance.particleEmitterInstance);
            }
            // Taken off after emitting, because the emitter covers the time from timer - step up
            // to timer.
            instance.timer -= step;
        }
        effectList[i] = instance;
    }
}

void AnimatedSprite::add_feedback(AssetRef_s<FeedbackData>& feedback, bool isSource)
{
    // Resolved through the caller's reference, which keeps what it found: a
    // feedback with nothing to show (asked for again every frame by a pickup
    // lying on the ground) is turned away without making an instance, and
    // without a look-up in the asset cache each time. One the data folder
    // lacks is a data error, logged once, and shows nothing: a frame never
    // fails on a missing feedback.
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data) return;
    const std::shared_ptr<AnimatedSpriteEffectData>& effect =
        isSource ? data->spriteEffectData : data->receiverSpriteEffectData;
    if (!effect && !data->particleEmitter) return;
    FeedbackInstance_s instance;
    // The data reference and the side are set before Duration() and PauseBeforeLoop() are asked of
    // the instance.
    instance.dataRef = feedback;
    instance.isSource = isSource;
    const SpriteLinks& links = sprite_links::get();
    instance.particleEmitterInstance.particlesManager = links.feedbackPool();
    instance.timer = instance.Duration();
    instance.pause = instance.PauseBeforeLoop();
    // A negative period draws as a zero one: the draw itself keeps replays in step.
    if (effect && effect->desyncPeriod && links.gameRuns())
        instance.emitDesync = links.gameRandomNext(0, std::max(0, effect->emitPeriod.x));
    effectList.Add(instance);
}

void AnimatedSprite::add_feedback_unique(AssetRef_s<FeedbackData>& feedback, bool isSource)
{
    if (!feedback_is_playing(feedback)) add_feedback(feedback, isSource);
}

// Compares paths alone, so the source and receiver instances of one feedback count as the same.
bool AnimatedSprite::feedback_is_playing(const AssetRef_s<FeedbackData>& feedback) const
{
    const std::string_view path = feedback.path.view_or_empty();
    for (int32_t i = 0; i < effectList.Count(); ++i)
        if (effectList[i].dataRef.path.view_or_empty() == path) return true;
    return false;
}

// Removes every instance with this path. Walking from the end keeps a removal from shifting the
// ones still to be checked.
void AnimatedSprite::remove_feedback(const AssetRef_s<FeedbackData>& feedback)
{
    const std::string_view path = feedback.path.view_or_empty();
    for (int32_t i = effectList.Count() - 1; i >= 0; --i)
        if (effectList[i].dataRef.path.view_or_empty() == path) effectList.RemoveAt(i);
}

namespace {

// Clamps n into the array: with 2 dummies, 5 picks index 1 and -1 picks index 0. Without a frame
// or dummies it returns a default record, whose fields then become the answers of the four getters
// below.
AnimatedSpriteData::GrabDummy_s grab_dummy(AnimatedSprite::Frame_t* frame, int32_t n)
{
    if (frame == nullptr || frame->grabDummyArray.is_null() || frame->grabDummyArray.Length() == 0) return {};
    return frame->grabDummyArray[std::clamp(n, 0, frame->grabDummyArray.Length() - 1)];
}

}  // namespace

FixVec2 AnimatedSprite::get_grab_offset(int32_t n)
{
    return grab_dummy(current_frame(), n).offset;
}

Fix AnimatedSprite::get_grab_z_offset(int32_t n)
{
    // The same distance either way: only the sign says whether the grabbed one is placed over the
    // source.
    return grab_dummy(current_frame(), n).overSource ? Fix(2621) : Fix(-2621);
}

int32_t AnimatedSprite::get_grab_frame(int32_t n)
{
    // A negative angleFrame is answered as frame 0.
    return std::max(0, grab_dummy(current_frame(), n).angleFrame);
}

bool AnimatedSprite::get_grab_back_from_source(int32_t n)
{
    return grab_dummy(current_frame(), n).backFromSource;
}

// Gives the first dummy of the current frame. When there is none it resets the argument, so the
// caller does not keep values from an earlier frame.
bool AnimatedSprite::try_get_weapon_dummy(AnimatedSpriteData::WeaponDummy_s& dummy)
{
    Frame_t* shown = current_frame();
    if (shown == nullptr || shown->weaponDummyArray.is_null() || shown->weaponDummyArray.Length() == 0) {
        dummy = {};
        return false;
    }
    dummy = shown->weaponDummyArray[0];
    return true;
}

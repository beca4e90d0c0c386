/*
 * Runs the modifiers attached to decor groups, mostly driven by the decor state step: they show
 * and hide children, move or speed things up, and blend colours. The update picks one handler by
 * the modifier's exact type, and each handler detects a step change by comparing with the step it
 * stored or simply evaluates the current one. Visibility goes out as overrides in the decor
 * instance, whereas displacements, speed factors, timers and chosen layers stay in the modifier
 * itself. Music events take a separate entry and touch only the group's override.
 */
#include "render/decor_modifiers.h"
#include "core/exact_cast.h"

#include "core/float_math.h"
#include "gameplay/decor_condition_extensions.h"
#include "render/com_to_drawing.h"
#include "render/decor_sprites.h"
#include "schema/decor_data.h"
#include "schema/sprite_data.h"
#include "schema/decor/decor_random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace decor_modifiers {

namespace {

using Override = utils::BoolOverrideEnum;

// Needs a modifier with its _decorObject set; both public entries return early without one.
DecorObject& group_of(const DecorModifier& modifier) { return *modifier._decorObject; }

template <class Visit>
void for_each_child(const DecorModifier& modifier, Visit visit)
{
    const Array<std::shared_ptr<DecorObject>>& children = group_of(modifier).childArray;
    if (children.is_null()) return;
    for (const std::shared_ptr<DecorObject>& child : children)
        if (child) visit(*child);
}

void set_override(const DecorObject& object, DecorInstance& instance, Override value)
{
    object.get_instance(instance).visibleOverride = value;
}

void update_visibility(DecorModifier::Visibilty& modifier, int32_t step, DecorInstance& instance)
{
    for_each_child(modifier, [&](DecorObject& child) {
        // Children are hidden unless an entry matches both step and name. A match yields none
        // rather than forceTrue, so the child's other visibility rules still apply.
        Override value = Override::forceFalse;
        if (!modifier.childToShowArray.is_null())
            for (const auto& entry : modifier.childToShowArray)
                if (entry.step == step && entry.name == child.Name()) value = Override::none;
        set_override(child, instance, value);
    });
}

bool contains(const Array<String>& names, const String& name)
{
    if (names.is_null() || name.is_null()) return false;
    for (const String& n : names)
        if (n == name) return true;
    return false;
}

// True when an exclusion group holding the candidate also holds another layer already active. With
// a group of A, B and C and B active, A is refused; the candidate itself does not count against
// it.
bool excluded(const DecorModifier::Survival& modifier, const String& candidate)
{
    if (modifier.exclusionGroupArray.is_null()) return false;
    for (const auto& group : modifier.exclusionGroupArray) {
        if (!group || !contains(group->exclusionArray, candidate)) continue;
        for (const String& other : group->exclusionArray)
            if (!(other == candidate) && contains(modifier.activeLayerArray, other)) return true;
    }
    return false;
}

void update_survival(DecorModifier::Survival& modifier, int32_t step, DecorInstance& instance)
{
    // The choice is made once per step and kept; repeating it each frame would write the same
    // result again.
    if (modifier.lastStateStep == step) return;
    modifier.lastStateStep = step;
    RandomGenerator random;
    // Seeding with the step makes the choice repeatable: the same step and arrays give the same
    // background and layers. The order of the draws below is part of that, so an added or moved
    // draw changes every later pick.
    random.init(step);
    const int32_t backgrounds = modifier.backgroundArray.is_null() ? 0 : modifier.backgroundArray.Length();
    const int32_t background = backgrounds > 0 ? random.Next(0, backgrounds) : -1;
    const int32_t r = random.Next(0, 100);
    // Of the 100 values, 10 give no layer, 10 give one, 50 give two and 30 give three; r = 45
    // gives two.
    const int32_t n = r < 10 ? 0 : r < 20 ? 1 : r < 70 ? 2 : 3;
    modifier.activeLayerArray = Array<String>(n);
    const int32_t layers = modifier.layerArray.is_null() ? 0 : modifier.layerArray.Length();
    for (int32_t slot = n - 1; slot >= 0; --slot)
        for (int32_t attempt = 0; attempt < 16 && layers > 0; ++attempt) {
            const String& candidate = modifier.layerArray[random.Next(0, layers)];
            if (contains(modifier.activeLayerArray, candidate) || excluded(modifier, candidate)) continue;
            modifier.activeLayerArray[slot] = candidate;
            break;
        }
    // Each child is forced one way or the other, so one named in neither choice is hidden.
    for_each_child(modifier, [&](DecorObject& child) {
        const bool shown = (background >= 0 && child.Name() == modifier.backgroundArray[background]) ||
                           contains(modifier.activeLayerArray, child.Name());
        set_override(child, instance, shown ? Override::forceTrue : Override::forceFalse);
    });
}

void update_displacement(DecorModifier::Displacement& modifier, int32_t step, float dt)
{
    if (step != modifier.lastStep) {
        modifier.lastStep = step;
        modifier.totalTime = 0;
    }
    // Rebuilt from zero on each update, as the sum of the motions tied to this step, so rounding
    // does not build up.
    modifier.displacement = {0, 0};
    bool running = false;
    if (!modifier.motions.is_null())
        for (const auto& motion : modifier.motions) {
            if (!motion || motion->associatedStep != step) continue;
            float f = 1;
            // A motion of time 0 counts as finished at once, which also keeps the division below
            // away from zero. Finished motions hold f = 1.
            if (!(modifier.totalTime >= static_cast<float>(motion->time))) {
                f = std::min(1.0f, modifier.totalTime / static_cast<float>(motion->time));
                running = true;
            }
            if (motion->reverse) f = 1 - f;
            // With time 30, totalTime 15 and a factor of 2, f is 0.5 and its power 0.25, so a
            // displacement of 8 contributes 2.
            modifier.displacement.x += motion->displacement.x * std::pow(f, motion->accelerationFactor.x);
            modifier.displacement.y += motion->displacement.y * std::pow(f, motion->accelerationFactor.y);
        }
    // Time counts in sixtieths of a second and is added after the positions, so a new step starts
    // at its first position. It stops once no motion is running.
    if (running) modifier.totalTime += dt * 60;
}

// The shaft's texture has wrapped within the last 1/60 s of scrolling (or
// there is nothing to wait for; an image of no height swaps at once).
bool time_to_swap(const DecorModifier::Elevator& modifier)
{
    DecorObject::Sprite* shaft = nullptr;
    for_each_child(modifier, [&](DecorObject& child) {
        if (shaft == nullptr && child.Name() == modifier.scroller) shaft = dynamic_cast<DecorObject::Sprite*>(&child);
    });
    const auto* scroll = shaft != nullptr ? shaft->first_animation<DecorSpriteAnimation::Scroll>() : nullptr;
    if (scroll == nullptr) return true;
    const SpriteData* image = decor_sprites::image_of(shaft->spriteDataRef);
    const float h = image != nullptr ? image->WorldSpaceBounds().Size().y : 1.0f;
    if (!(h != 0) || !std::isfinite(h)) return true;
    // Compares one sixtieth of a second of scrolling with the distance past the last wrap, both as
    // fractions of the height. At speed 60 and height 100 the step is 0.01: an offset of 250.5
    // leaves 0.505 and waits, 300.5 leaves 0.005 and swaps.
    return std::fabs(scroll->speed.y * 0.016666668f / h) >= std::fmod(std::fabs(scroll->offset.y / h), 1.0f);
}

// Acts on each child of that name. A null speed changes visibility alone and leaves any scroll as
// it was.
void set_speed_and_visibility(const DecorModifier::Elevator& modifier, const String& name, bool visible, const Vec2* speed,
                              DecorInstance& instance)
{
    for_each_child(modifier, [&](DecorObject& child) {
        if (!(child.Name() == name)) return;
        set_override(child, instance, visible ? Override::none : Override::forceFalse);
        auto* sprite = dynamic_cast<DecorObject::Sprite*>(&child);
        if (speed == nullptr || sprite == nullptr) return;
        auto* scroll = sprite->first_animation<DecorSpriteAnimation::Scroll>();
        if (scroll == nullptr) {
            // Made here, outside the decor's lists: the decor update never advances it.
            auto made = std::make_shared<DecorSpriteAnimation::Scroll>();
            made->_parent = sprite;
            // The array is rebuilt with the new scroll at its end. It then owns the scroll, which
            // keeps the raw pointer below valid after made goes out of scope.
            std::vector<std::shared_ptr<DecorSpriteAnimation>> animations;
            if (!sprite->animationArray.is_null()) animations.assign(sprite->animationArray.begin(), sprite->animationArray.end());
            animations.push_back(made);
            sprite->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>::from(animations);
            scroll = made.get();
        }
        const Vec2 scale = decor_sprites::render_scale(*sprite, instance._data ? instance._data->scale : 1.0f);
        // Dividing by the render scale cancels the sprite's parallax and decor scale: a speed of 6
        // at scale 2 is stored as 3.
        scroll->speed = {speed->x / scale.x, speed->y / scale.y};
    });
}

void set_all(const DecorModifier::Elevator& modifier, bool visible, const Vec2* speed, DecorInstance& instance)
{
    set_speed_and_visibility(modifier, modifier.scroller, visible, speed, instance);
}

void set_toppers(const DecorModifier::Elevator& modifier, bool visible, const Vec2* speed, DecorInstance& instance)
{
    if (modifier.toppers.is_null()) return;
    for (const String& name : modifier.toppers) set_speed_and_visibility(modifier, name, visible, speed, instance);
}

// Has three phases. On associatedStep the shaft scrolls with the toppers hidden; on the step after
// it the scroll stops, the toppers appear and the group itself moves; on other steps both are
// hidden.
void update_elevator(DecorModifier::Elevator& modifier, int32_t step, float dt, DecorInstance& instance)
{
    const bool changed = step != modifier.stateStep;
    if (changed) {
        modifier.stateStep = step;
        modifier.timer = 0;
    }
    if (modifier.stateStep == modifier.associatedStep) {
        if (changed) {
            set_all(modifier, true, &modifier.speed, instance);
            set_toppers(modifier, false, &modifier.speed, instance);
        }
        modifier.displacement = {0, 0};
    } else if (modifier.stateStep == modifier.associatedStep + 1) {
        // A timer of 0 means that the ride has not begun. Until the texture wraps, each update
        // returns here with the shaft still scrolling, so the change from scrolling to moving
        // shows no jump.
        if (modifier.timer == 0) {
            if (!time_to_swap(modifier)) return;
            const Vec2 still{0, 0};
            set_all(modifier, true, &still, instance);
            set_toppers(modifier, true, &still, instance);
        }
        modifier.displacement = {modifier.timer * modifier.speed.x, modifier.timer * modifier.speed.y};
        // Only the vertical distance ends the ride. With speed.y 50 and distance.y 100 the timer
        // stops at the first value of 2 or more, and the displacement then holds.
        if (modifier.distance.y > std::fabs(modifier.displacement.y)) modifier.timer += dt;
    } else if (changed) {
        set_all(modifier, false, nullptr, instance);
        set_toppers(modifier, false, nullptr, instance);
    }
}

void update_scroller_speed(DecorModifier::ScrollerSpeed& modifier, int32_t step, float dt)
{
    // A speedFactor of 3 over a transitionTime of 2 with dt 0.5 gives a rate of 0.5, so the factor
    // climbs from 1 to 3 in four updates.
    float rate = (modifier.speedFactor - 1) * dt / modifier.transitionTime;
    if (rate == 0 || std::isnan(rate)) return;
    float target = modifier.speedFactor;
    if (step != modifier.step) {
        // Off its step the modifier runs the same ramp backwards to the neutral factor 1.
        target = 1;
        rate = -rate;
    }
    // The sign of the rate tells which side to clamp, since a speedFactor below 1 ramps downwards
    // on its step and upwards afterwards.
    if (rate > 0) modifier.currentSpeedFactor = std::min(target, modifier.currentSpeedFactor + rate);
    else modifier.currentSpeedFactor = std::max(target, modifier.currentSpeedFactor + rate);
}

void update_colour_blink(DecorModifier::BlinkSmoothColor& modifier, float dt, DecorInstance& instance)
{
    DecorObjectInstance& groupInstance = group_of(modifier).get_instance(instance);
    const auto& modifiers = static_cast<DecorObject::Group&>(group_of(modifier)).decorModifierArray;
    // The blink state sits in the group instance's components at the same index as the modifier,
    // so the two arrays must keep the same order.
    for (int32_t i = 0; i < modifiers.Length() && i < groupInstance.components.Length(); ++i) {
        if (modifiers[i].get() != &modifier) continue;
        auto* c = exact_cast<DecorComponentInstance::BlinkSmoothColor>(groupInstance.components[i].get());
        if (c == nullptr) return;
        c->timer -= dt;
        // A frequency of 0 or less never changes colour, which also guards the division below; a
        // frequency of 2 changes it every 0.5 s.
        if (c->timer >= 0 || !(modifier.frequency > 0)) return;
        c->onOff = 1 - c->onOff;
        c->timer = 1 / modifier.frequency;
        // The old target becomes the new start, so the colour carries on without a jump.
        c->colorLast = c->colorNext;
        const Vec4 a = modifier.colorA;
        const Vec4 b = modifier.colorB;
        // Randomness 0 gives exactly colorA or colorB in turn. With onOff 1, randomness 0.4 and a
        // draw of 0.5, f is 1 - 0.2 = 0.8, four fifths of the way to colorB.
        const float f = c->onOff + modifier.randomness * (decor_unit_draw(utils::random) - c->onOff);
        c->colorNext = Vec4{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
        return;
    }
}

}  // namespace

// The exact casts mean a derived type is not taken for its base. A type without a branch, such as
// MusicSyncEvent, does nothing here.
void update(DecorModifier& modifier, float dt, DecorInstance& instance)
{
    if (modifier._decorObject == nullptr) return;
    const int32_t step = com_to_drawing::DecorStateStep();
    if (auto* m = exact_cast<DecorModifier::Visibilty>(&modifier)) return update_visibility(*m, step, instance);
    if (auto* m = exact_cast<DecorModifier::Survival>(&modifier)) return update_survival(*m, step, instance);
    if (auto* m = exact_cast<DecorModifier::Displacement>(&modifier)) return update_displacement(*m, step, dt);
    if (auto* m = exact_cast<DecorModifier::ScrollerSpeed>(&modifier)) return update_scroller_speed(*m, step, dt);
    if (auto* m = exact_cast<DecorModifier::Elevator>(&modifier)) return update_elevator(*m, step, dt, instance);
    if (auto* m = exact_cast<DecorModifier::SelfVisibilty>(&modifier)) {
        set_override(group_of(*m), instance,
                     decor_condition_extensions::evaluate(m->condition) ? Override::forceTrue : Override::forceFalse);
        return;
    }
    if (auto* m = exact_cast<DecorModifier::BlinkSmoothColor>(&modifier)) update_colour_blink(*m, dt, instance);
}

void handle_music_event(DecorModifier::MusicSyncEvent& modifier, int32_t id, DecorInstance& instance)
{
    if (modifier._decorObject == nullptr) return;
    // A show cue lifts the override instead of forcing visibility. When both ids match, the hide
    // comes last and wins.
    if (id == modifier.show) set_override(group_of(modifier), instance, Override::none);
    if (id == modifier.hide) set_override(group_of(modifier), instance, Override::forceFalse);
}

}  // namespace decor_modifiers

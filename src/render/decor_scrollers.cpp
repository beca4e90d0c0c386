/*
 * Keeps a strip of cloned sprites running through a scroller's span by passing copies between two
 * lists: the pool of waiting ones and instanceList, the placed ones in order along the direction.
 * update() builds the pool when there is none, then moves the placed copies, retires them at the
 * front and adds new ones at the back. dyn_children() flattens the placed copies and what hangs
 * below them into one list. Distances are signed lengths from the scroller's position along the
 * unit vector that fill_the_pool() sets.
 */
#include "render/decor_scrollers.h"

#include "core/float_math.h"
#include "core/utils_log.h"
#include "persistence/reflection.h"
#include "render/decor_animated_sprites.h"
#include "render/decor_sprites.h"
#include "schema/decor/decor_random.h"

#include <cmath>

namespace decor_scrollers {

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float extent(DecorObject::Sprite& sprite, Vec2 direction, float decorScale)
{
    // The absolute value makes a direction of (-1, 0) measure the same width as (1, 0).
    return std::fabs(dot(direction, decor_sprites::bounds(sprite, decorScale).Size()));
}

DecorObject::Sprite& sprite_at(const List<ObjectPtr>& list, int32_t i)
{
    // A negative index counts from the end: -1 in a list of 5 is entry 4. The list must not be
    // empty, and the cast holds because fill_the_pool() clones only sprite children.
    return static_cast<DecorObject::Sprite&>(*list[i < 0 ? list.Count() + i : i]);
}

float linear_pos(DecorObject::Scroller& scroller, int32_t i)
{
    return dot(scroller.direction, sprite_at(scroller.instanceList, i).FloatPosition() - scroller.FloatPosition());
}

float far_edge(DecorObject::Scroller& scroller, int32_t i, float decorScale)
{
    return linear_pos(scroller, i) + extent(sprite_at(scroller.instanceList, i), scroller.direction, decorScale) / 2;
}

// Cuts towards zero: 1.239 becomes 123 and -1.239 becomes -123.
int32_t hundredths(float worldUnits) { return float_math::truncate_to_int32(worldUnits * 100.0f); }

template <class Visit>
void for_each_below(DecorObject& object, Visit visit)
{
    if (object.childArray.is_null()) return;
    for (const ObjectPtr& child : object.childArray) {
        if (!child) continue;
        visit(*child);
        // Goes on below objects the visitor ignores, so a sprite under some other kind of object
        // is still moved.
        for_each_below(*child, visit);
    }
}

// Moves a copy and its sprite children by whole hundredths, its lights by
// the exact distance.
void move(DecorObject::Sprite& copy, IntVec2 step, Vec2 exact)
{
    copy.position.x += step.x;
    copy.position.y += step.y;
    for_each_below(copy, [&](DecorObject& child) {
        if (auto* light = dynamic_cast<DecorObject::Light*>(&child)) {
            light->position.x += exact.x;
            light->position.y += exact.y;
        } else if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(&child)) {
            sprite->position.x += step.x;
            sprite->position.y += step.y;
        }
    });
}

void shift_sprite(DecorObject::Sprite& sprite, Vec2 shift)
{
    // The sum is made in world units and cut once: position 150 shifted by 0.255 gives 1.755,
    // stored as 175.
    const Vec2 at = sprite.FloatPosition() + shift;
    sprite.position.x = hundredths(at.x);
    sprite.position.y = hundredths(at.y);
}

// Places a copy by a shift in world units, each sprite through its own hundredths.
void place(DecorObject::Sprite& copy, Vec2 shift)
{
    shift_sprite(copy, shift);
    for_each_below(copy, [&](DecorObject& child) {
        if (auto* light = dynamic_cast<DecorObject::Light*>(&child)) {
            light->position.x += shift.x;
            light->position.y += shift.y;
        } else if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(&child)) {
            shift_sprite(*sprite, shift);
        }
    });
}

// An animated copy also restarts its animated sprite (once it has one).
void play_animation(DecorObject::Sprite& copy, DecorInstance& instance, const String& name)
{
    if (auto* animated = dynamic_cast<DecorObject::SpriteAnimation*>(&copy))
        decor_animated_sprites::play_animation(*animated, instance, name, true);
    else
        copy.play_procedural_animation(name, true);
}

}  // namespace

int32_t fill_the_pool(DecorObject::Scroller& scroller, float decorScale)
{
    const Vec2 speed = scroller.speed;
    const float length = std::sqrt(speed.x * speed.x + speed.y * speed.y);
    // A zero or non-finite speed falls back to the x axis, so the direction has length 1 in either
    // case.
    scroller.direction = length > 0 && std::isfinite(length) ? Vec2{speed.x / length, speed.y / length} : Vec2{1, 0};
    scroller.size = {std::fabs(scroller.size.x), std::fabs(scroller.size.y)};
    scroller.instanceList.Clear();
    scroller.pool = List<ObjectPtr>::make();
    float total = 0;
    if (!scroller.childArray.is_null())
        for (const ObjectPtr& child : scroller.childArray)
            if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(child.get())) total += extent(*sprite, scroller.direction, decorScale);
    float span = extent(scroller, scroller.direction, decorScale);
    bool capped = false;
    // Each round adds one set: a span of 10 with templates totalling 4 leaves 6, 2, then -2, so
    // three sets. Templates without extent would never use up the span, hence total > 0, which
    // also keeps a null childArray out of the loop.
    while (span > 0 && total > 0 && !capped) {
        for (const ObjectPtr& child : scroller.childArray) {
            if (dynamic_cast<DecorObject::Sprite*>(child.get()) == nullptr) continue;
            if (scroller.pool.Count() >= maxPoolSize) {
                capped = true;
                break;
            }
            ObjectPtr copy = reflection::deep_clone(child);
            copy->make_dynamic();
            copy->update_parenting();
            scroller.pool.Add(copy);
        }
        span -= total;
    }
    if (capped)
        utils::data_error("Scroller " + std::string(scroller.Name().view_or_empty()),
                          "its templates would need more than " + std::to_string(maxPoolSize) + " copies to fill its span");
    scroller.random.init(0);
    return scroller.pool.Count();
}

void update(DecorObject::Scroller& scroller, DecorInstance& instance, float dt, bool noAnimation, float decorScale)
{
    if (scroller.pool.is_null()) fill_the_pool(scroller, decorScale);
    // With nothing to show, currentTime stands still as well.
    if (scroller.pool.Count() == 0 && scroller.instanceList.Count() == 0) return;
    const Vec2 scale = decor_sprites::render_scale(scroller, decorScale);
    const float half = std::fabs(dot(scroller.direction, Vec2{scroller.size.x * scale.x, scroller.size.y * scale.y}) / 2);

    // The speed is in hundredths per second. A remainder of 0.9 plus 130 * 0.01 gives 2.2: the
    // copies move by 2 and 0.2 is kept.
    const Vec2 a = scroller.accumulator + scroller.speed * dt;
    const IntVec2 step{float_math::truncate_to_int32(a.x), float_math::truncate_to_int32(a.y)};
    scroller.accumulator = {a.x - static_cast<float>(step.x), a.y - static_cast<float>(step.y)};
    // A non-finite remainder would spoil every later frame.
    if (!std::isfinite(scroller.accumulator.x) || !std::isfinite(scroller.accumulator.y)) scroller.accumulator = {0, 0};
    // The same movement in world units, the unit of the lights' positions.
    const Vec2 exact = scroller.speed * (-dt / 100);
    for (const ObjectPtr& copy : scroller.instanceList)
        move(static_cast<DecorObject::Sprite&>(*copy), IntVec2{-step.x, -step.y}, exact);

    // The list is ordered along the direction, so testing the front copy is enough.
    while (scroller.instanceList.Count() > 0 && far_edge(scroller, 0, decorScale) < -half) {
        scroller.pool.Add(scroller.instanceList[0]);
        scroller.instanceList.RemoveAt(0);
    }
    // The edge from which the next copy is placed. An empty strip starts at the span's near end,
    // so the first update fills the span at once.
    float e = scroller.instanceList.Count() > 0 ? far_edge(scroller, -1, decorScale) : -half;
    while (scroller.pool.Count() > 0 && (scroller.instanceList.Count() == 0 || e < half)) {
        // The gap's limits are hundredths: a gap of (50, 150) and a draw of 0.25 give 75, so e
        // grows by 0.75.
        e += (scroller.gap.x + decor_unit_draw(scroller.random) * (scroller.gap.y - scroller.gap.x)) * 0.01f;
        const int32_t k = scroller.random.Next(0, scroller.pool.Count());
        const ObjectPtr chosen = scroller.pool[k];
        auto& copy = static_cast<DecorObject::Sprite&>(*chosen);
        const float x = extent(copy, scroller.direction, decorScale);
        // Moves the copy along the direction only, keeping its sideways offset, until its near
        // edge lies at e: with e = -5 and x = 2 its centre lands at -4.
        const Vec2 shift = scroller.direction * (dot(scroller.direction, scroller.FloatPosition() - copy.FloatPosition()) + e + x / 2);
        place(copy, shift);
        e += x;
        if (!noAnimation && !String::IsNullOrEmpty(scroller.animName)) play_animation(copy, instance, scroller.animName);
        scroller.instanceList.Add(chosen);
        scroller.pool.RemoveAt(k);
        if (!std::isfinite(e)) break;  // bad data never loops
    }
    scroller.currentTime += dt;
}

const List<ObjectPtr>* dyn_children(DecorObject::Scroller& scroller, DecorInstance& instance)
{
    if (!decor_sprites::is_visible(scroller, instance)) return nullptr;
    scroller._dynChildren.Clear();
    for (const ObjectPtr& copy : scroller.instanceList) scroller._dynChildren.Add(copy);
    for (const ObjectPtr& copy : scroller.instanceList) copy->add_all_children(scroller._dynChildren);
    // Points into the scroller; the next call refills the same list.
    return &scroller._dynChildren;
}

}  // namespace decor_scrollers

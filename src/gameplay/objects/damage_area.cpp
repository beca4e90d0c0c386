// A damage area: its growth, the sprites that fill its ellipse from the
// middle outwards and die out one by one, and its pass that hits each object
// once or poisons the characters standing in it.
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/delivered_hit.h"
#include "gameplay/objects/object_effects.h"
#include "gameplay/objects/object_definition.h"
#include "gameplay/objects/object_walk.h"

#include "core/ellipse_collision.h"
#include "core/fix_ellipse.h"
#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>
#include <cstdint>

namespace {

// Fix values are raw integers with 16 fraction bits: 0x6487E is about 6.2832, 0x1199A is 1.1 and
// 13107 is 0.2.
const Fix twoPi = Fix(0x6487E);
const Fix slowdownBase = Fix(0x1199A);
const Fix impactDepthShift = Fix(13107);

using Animations = Array<std::shared_ptr<AnimatedSpriteData::Animation>>;

// Made once: a text made from a literal allocates.
const String beginName("Begin");
const String idleName("Idle");

// The indices of the sprite asset's "End" animations, refilled by every
// update; per thread, so a copy stepped on another thread keeps its own.
List<int32_t>& end_animation_ids()
{
    thread_local List<int32_t> list = List<int32_t>::make(8);
    return list;
}

// A null animation counts as no match, so callers can scan an animation array without checking its
// entries.
bool name_starts_with(const std::shared_ptr<AnimatedSpriteData::Animation>& animation, std::string_view prefix)
{
    return animation && animation->name.view_or_empty().starts_with(prefix);
}

Animations animations_of(AnimatedSprite& sprite)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite.dataRef.get();
    return data ? data->RuntimeAnimArray() : Animations();
}

// The index of the i-th animation whose name starts with "Idle", or -1.
int32_t idle_animation(const Animations& animations, int32_t i)
{
    // The counter i drops only on a matching name, because the prefix test comes first in the
    // condition. For Begin, Idle1, End, Idle2 and i = 1, index 1 lowers i to 0 and index 3 is
    // returned.
    for (int32_t id = 0; id < utils::get_count(animations); ++id)
        if (name_starts_with(animations[id], "Idle") && i-- == 0) return id;
    return -1;
}

// trunc(floor(a x b x c)) with the Fix products' rounding, taken wide so an
// absurd product caps instead of wrapping.
int64_t whole_product(Fix a, Fix b, Fix c)
{
    // Adding 0x8000, half a step, before each shift rounds the product to the nearest Fix step;
    // the last shift then drops the fraction. Density 2 with radii 3 and 1.5 gives 9 sprites.
    const int64_t ab = (static_cast<int64_t>(a.raw) * b.raw + 0x8000) >> 16;
    const int64_t abc = (ab * c.raw + 0x8000) >> 16;
    return abc >> 16;
}

// t / duration held to [0, 1], as the Fix division of two whole numbers; no
// duration grows at once.
Fix growth_cursor(int32_t t, int32_t duration)
{
    if (duration <= 0 || t >= duration) return Fix::One;
    if (t <= 0) return Fix();
    // The quotient is taken with one extra bit, then rounded away by the + 1 and the shift. For t
    // = 2 and duration 3, 262144 / 3 is 87381, which becomes raw 43691, the nearest step to two
    // thirds.
    return Fix(static_cast<int32_t>(((static_cast<int64_t>(t) << 17) / duration + 1) >> 1));
}

void start(AnimatedSprite& sprite, int32_t id, AnimatedSprite::AnimationMode mode)
{
    sprite.play_animation(String(), id, mode, true, true, Fix());
}

}  // namespace

std::shared_ptr<DamageAreaData> DamageAreaInstance::Data() const
{
    // The reference's cache is not part of the area's value.
    return object_definition::shared(const_cast<AssetRef_s<DamageAreaData>&>(dataRef));
}

bool DamageAreaInstance::sprite_is_shown(int32_t index)
{
    // Only a finished End animation hides a sprite. One that has finished Begin and has no Idle to
    // go on to still shows, and so does one whose asset has no End animation, even after its delay
    // has run out.
    AnimatedSprite& each = *spriteList[index];
    if (!each.finished) return true;
    const Animations animations = animations_of(each);
    return !(each.animationId >= 0 && each.animationId < utils::get_count(animations) &&
             name_starts_with(animations[each.animationId], "End"));
}

// Appends one sprite, placed from its index and the area's uid alone with no random draw, so the
// same area always lays out the same pattern. A negative density means a single sprite at the
// centre, stretched over the whole ellipse.
void DamageAreaInstance::add_sprite(const DamageAreaData& data, int32_t beginId, int32_t fullCount)
{
    // The count before the append is this sprite's index, so the first one gets k = 0 and lands
    // exactly on the centre.
    const int32_t k = spriteList.Count();
    const bool single = data.density < Fix();
    const FixVec3 p = Position();
    FixVec3 at = p;
    Fix r = Fix::One;
    if (!single) {
        const FixVec2 reach = data.ellipseRadiusMax + data.ellipseRadiusDifForEffects;
        // Successive sprites turn by the square root of 2, and only the fraction of the turn
        // counts, so angles do not fall into repeating spokes. The uid term rotates the pattern
        // from one area to the next.
        const Fix turn = Fix::from_int(static_cast<int32_t>(uid)) / Fix::from_int(10) +
                         math::sqrt(Fix::from_int(2)) * Fix::from_int(k);
        const Fix a = twoPi * Fix(turn.raw & Fix::FRACTION_MASK);
        // The square root gives each sprite an equal share of the ground: with fullCount 256,
        // sprite 64 sits at r = 0.5, and the inner quarter of the area holds the first quarter of
        // the sprites. fullCount is at least 1, so the division holds.
        r = math::sqrt(Fix::from_int(k) / Fix::from_int(fullCount));
        // As r lies between 0 and 1, an exponent above 1 draws the sprites towards the middle and
        // one below 1 pushes them to the rim.
        const Fix d = math::pow(r, data.centerEdgeDistribution);
        const FixVec2 offset(math::cos_radians(a) * d * reach.x, math::sin_radians(a) * d * reach.y);
        at = FixVec3(p.x + offset.x, p.y, p.z - offset.y);
    }
    auto sprite = std::make_shared<AnimatedSprite>(data.spriteRef.Path());
    sprite->position = at;
    // A sprite over a hole or off the walkable ground is hidden but counts.
    if (!game::is_point_inside_walkable_no_hole(FixVec2(at.x, -at.z))) sprite->isVisible = false;
    // Outside the gameplay layer the position is flat, with the negated depth as y. This comes
    // after the walkable test, which works on the ground point.
    if (data.layer != RenderLayerEnum::gameplay) sprite->position = FixVec3(at.x, -at.z, Fix());
    if (single) {
        // Idle is started first so that the bounds below are measured on it; Begin, if there is
        // one, replaces it further down while the scale stays.
        const int32_t idle = sprite->dataRef.get() ? sprite->dataRef.get()->get_animation_id(idleName) : -1;
        if (idle >= 0) start(*sprite, idle, AnimatedSprite::AnimationMode::Loop);
        const BoundingBox2d_s bounds = sprite->Bounds();
        const float w = bounds.max.x - bounds.min.x;
        const float h = bounds.max.y - bounds.min.y;
        // Empty bounds leave the scale as it was instead of dividing by zero. A radius of 3 over a
        // sprite 2 wide gives a scale of 3.
        if (w > 0 && h > 0)
            sprite->_scale = Vec2{2 * static_cast<float>(data.ellipseRadiusMax.x) / w,
                                  2 * static_cast<float>(data.ellipseRadiusMax.y) / h};
    }
    // Sprites shrink towards the rim: with a falloff of 0.4, r = 0.5 scales by 0.8. A single
    // sprite keeps r = 1 and so takes the full falloff.
    const float falloff = 1 - static_cast<float>(r) * data.outerScaleFalloff;
    sprite->_scale = Vec2{sprite->_scale.x * falloff * static_cast<float>(data.overScale.x),
                          sprite->_scale.y * falloff * static_cast<float>(data.overScale.y)};
    if (beginId >= 0) start(*sprite, beginId, AnimatedSprite::AnimationMode::OneShot);
    spriteList.Add(sprite);
    // This list runs parallel to spriteList; update() reads both by the same index, so they must
    // grow together.
    dieTimerList.Add(-1);
}

void DamageAreaInstance::update()
{
    const std::shared_ptr<DamageAreaData> data = Data();
    const int32_t t = ++timer;
    if (!data) {
        contextIsDestroyed = true;
        return;
    }
    // Zero means not set yet, so a time of death given beforehand is kept.
    if (dieTime == 0) dieTime = data->growDuration + data->idleDuration;
    // The first character hit can only bring the end nearer, and does so once. With dieTime 300
    // and a maximum of 60, a hit seen at t = 100 moves dieTime to 160; at t = 101 the test 101 <
    // 100 fails.
    if (firstHitTime >= 0 && t < dieTime - data->maxIdleDurationAfterHit) dieTime = t + data->maxIdleDurationAfterHit;
    // From dieTime on the radius stays at its last value while the sprites end.
    if (t < dieTime)
        radius = data->ellipseRadiusMin +
                 (data->ellipseRadiusMax - data->ellipseRadiusMin) * growth_cursor(t, data->growDuration);

    // The sprite asset's animations, read from the area's own sprite (the same asset).
    const Animations animations = animations_of(*sprite);
    const std::shared_ptr<AnimatedSpriteData> spriteData = sprite->dataRef.get();
    const int32_t beginId = spriteData ? spriteData->get_animation_id(beginName) : -1;
    int32_t idleCount = 0;
    List<int32_t>& endIds = end_animation_ids();
    // The list still holds the indices of whichever area was updated before on this thread.
    endIds.Clear();
    for (int32_t id = 0; id < utils::get_count(animations); ++id) {
        if (name_starts_with(animations[id], "Idle")) ++idleCount;
        if (name_starts_with(animations[id], "End")) endIds.Add(id);
    }

    // These defaults serve the single sprite of a negative density. Otherwise wanted follows the
    // current radius and full the final one: density 4 at radius 2 x 1 of 4 x 2 wants 8 out of 32.
    // A density of zero wants none.
    int64_t wanted = 1, full = 1;
    if (data->density >= Fix()) {
        wanted = std::max<int64_t>(0, whole_product(data->density, radius.x, radius.y));
        full = std::max<int64_t>(1, whole_product(data->density, data->ellipseRadiusMax.x, data->ellipseRadiusMax.y));
    }
    // Once the list is full the message stops, so it is not logged on every frame.
    if (wanted > maxSpriteCount && spriteList.Count() < maxSpriteCount)
        utils::data_error("DamageArea_" + dataRef.Path().str(),
                          "Too many sprites: " + std::to_string(wanted) + ", kept " + std::to_string(maxSpriteCount) + ".");
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(wanted, maxSpriteCount));
    // The full count is capped too, so that capped sprites still reach the rim. Left at 1024, the
    // 256 kept sprites would stop at about half the radius.
    const int32_t fullCount = static_cast<int32_t>(std::min<int64_t>(full, maxSpriteCount));
    while (spriteList.Count() < count && timer < dieTime) add_sprite(*data, beginId, fullCount);

    // All draws below come from the game's own generator, so adding, dropping or reordering one
    // changes what later draws return.
    RandomGenerator& random = game::Random();
    bool anyAlive = false;
    for (int32_t u = 0; u < spriteList.Count(); ++u) {
        AnimatedSprite& each = *spriteList[u];
        // Begin hands over to a random Idle only before dieTime; after that a sprite waits in
        // whatever it is playing for its End.
        if (each.finished && beginId >= 0 && each.animationId == beginId && t < dieTime && idleCount > 0)
            start(each, idle_animation(animations, random.Next(0, idleCount)), AnimatedSprite::AnimationMode::Loop);
        if (t >= dieTime) {
            int32_t& delay = dieTimerList[u];
            if (delay == -1) {
                // The delay lies between 1 and randomEndShiftDuration + 1 and is counted down in
                // this same frame, so a shift of 0 starts the End animation at once.
                delay = random.Next(0, std::max(0, data->randomEndShiftDuration) + 1) + 1;
                if (u == 0 && endIds.Count() == 0)
                    utils::data_error("DamageArea_" + dataRef.Path().str(), "No End animation: the sprites end without one.");
            }
            // A delay that reached 0 stays there, which keeps the End animation from being started
            // again.
            if (delay > 0 && --delay == 0 && endIds.Count() > 0)
                start(each, endIds[random.Next(0, endIds.Count())], AnimatedSprite::AnimationMode::OneShot);
        }
        each.update_animation(Fix::One, true);
        // Without an end animation a sprite counts as ended once its delay ran out.
        const bool ended = endIds.Count() > 0 ? each.finished && endIds.Contains(each.animationId) : dieTimerList[u] == 0;
        if (!ended) anyAlive = true;
    }
    // The strict comparison keeps the area for at least one update past dieTime, even when every
    // sprite ended on that frame.
    if (t > dieTime && !anyAlive) contextIsDestroyed = true;
}

void DamageAreaInstance::update_hits()
{
    // The area still hurts on the frame where timer equals dieTime, and no longer while its
    // sprites die out.
    if (dieTime < timer) return;
    const std::shared_ptr<DamageAreaData> data = Data();
    if (!data) return;
    // Poison takes precedence: an area with toxic damage never delivers its hit.
    if (data->toxicDamagePerFrame > Fix()) update_toxic(*data);
    else if (data->hit) update_hit(*data);
}

void DamageAreaInstance::update_toxic(const DamageAreaData& data)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const FixEllipse_s area(LevelSpacePosition(), radius);
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    for (int32_t i = 0; i < level->characterList.Count(); ++i) {
        Character& character = *level->characterList[i];
        const std::shared_ptr<CharacterData> definition = character.Data();
        const bool sameTeam = character.teamId == teamId;
        // The character's ellipse is cut to a third, so touching the rim is not enough. The immune
        // list is only read here, never extended, which lets the poison act again on every pass.
        if (immuneObjectUidList.Contains(character.uid) || character.Invincible() ||
            !math::intersect_ellipses(area, FixEllipse_s(character.LevelSpacePosition(),
                                                         character.CollisionEllipseRadius() / Fix::from_int(3))) ||
            character.Y() != Fix() || (definition && definition->invincibleToDamageAreas && sameTeam) ||
            (!data.canHurtAllies && sameTeam))
            continue;
        if (globals) object_effects::add(*character.sprite, globals->toxicCharacter);
        // The effect and the slowdown are applied before the damage is compared, so a character
        // already hurt as much by another area is still slowed.
        character.toxicSlowdownTimer = 2;
        const Fix away = math::clamp_and_get_cursor(math::abs(character.X() - X()), Fix(), data.ellipseRadiusMax.x) +
                         math::clamp_and_get_cursor(math::abs(character.Y() - Y()), Fix(), data.ellipseRadiusMax.y);
        // The slowdown is full while away is at most 0.1 and fades from there: 0.5 gives 0.6, and
        // 1.1 or more gives none.
        character.toxicSlowdownAmount = math::clamp(slowdownBase - away, Fix(), Fix::One);
        const bool enemy = character.playerId < 0 && character.teamId != 0;
        // A negative override means there is none, while zero is a real value that leaves enemies
        // unhurt.
        const Fix damage = data.toxicDamagePerFrameForEnemiesOverride >= Fix() && enemy
                               ? data.toxicDamagePerFrameForEnemiesOverride
                               : data.toxicDamagePerFrame;
        // Overlapping areas hurt by the largest damage among them, not the sum.
        const Fix delta = damage - character._toxicDamageTaken;
        // With 3 already taken, an area of 5 adds 2 and records 5; one of 3 or less ends here and
        // skips the buffs as well.
        if (delta <= Fix()) continue;
        character._toxicDamageTaken = character._toxicDamageTaken + delta;
        if (character.playerId < 0) {
            const Fix toxic = get_buff_amount(SurvivalBuffEnum::toxic, false, 1, nullptr);
            // The larger value wins, so a longer poisoning already running is not cut short.
            character.toxicByBuffTimer = std::max(character.toxicByBuffTimer, toxic.to_int());
            const Fix fire = get_buff_amount(SurvivalBuffEnum::fire, false, 1, nullptr);
            const int32_t frames = game::state ? game::state->framesElapsed : 0;
            if (fire > Fix() && frames % 30 == 0) {
                CharacterState::contextSourceTeamId = 0;
                character.receive_hit_buff_fire(fire);
            }
            const Fix electric = get_buff_amount(SurvivalBuffEnum::electric, false, 1, nullptr);
            if (electric > Fix() && frames % 60 == 0) character.receive_hit_buff_electric(electric * Fix::from_int(10));
        }
        character.receive_toxic_damage(delta);
    }
}

void DamageAreaInstance::update_hit(const DamageAreaData& data)
{
    const FixEllipse_s area(LevelSpacePosition(), radius);
    const Fix height = Y();
    for (ObjectWalk walk; walk.MoveNext();) {
        PhysicalObjectBase& candidate = walk.Object();
        // An area on the ground reaches only objects on the ground; a raised one needs its height
        // to lie within the object's hurt box, ends included.
        if (height == Fix()) {
            if (candidate.Y() != Fix()) continue;
        } else {
            const FixBoundingBox3d_s hurt = candidate.get_HurtBox();
            if (!(hurt.min.y <= height && height <= hurt.max.y)) continue;
        }
        if (immuneObjectUidList.Contains(candidate.uid) || !candidate.can_be_hit_by(this, *data.hit, -1)) continue;
        FixVec2 contact;
        if (!math::intersect_ellipses(area, FixEllipse_s(candidate.LevelSpacePosition(), candidate.CollisionEllipseRadius()),
                                      contact))
            continue;
        Character* character = walk.CurrentCharacter();
        // A spared ally is not put on the immune list, so it is tested again on the next pass.
        if (!data.canHurtAllies && character && character->teamId == teamId) continue;
        // Held while it takes the hit.
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        const Vec3 impact(contact.x.obsolete_float(), height.obsolete_float(), (object->Z() + impactDepthShift).obsolete_float());
        // The target is listed before it receives the hit, so it is already barred from a second
        // one while it reacts.
        immuneObjectUidList.Add(object->uid);
        // Zero or less keeps the asset's own damage. The replacement goes into a copy because the
        // asset's hit is shared.
        if (overrideDamages > Fix()) {
            std::shared_ptr<CharacterData::Hit>& own = delivered_hit::copy_of(*data.hit);
            own->damages = overrideDamages;
            object->receive_hit(this, own, impact);
        } else {
            object->receive_hit(this, data.hit, impact);
        }
        // Only a character starts the early end that update() works out from this time; hitting
        // other objects leaves the area burning.
        if (firstHitTime < 0 && character) firstHitTime = timer;
    }
}

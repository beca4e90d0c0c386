// A ball's hits both ways: the hit its momentum deals to what it sweeps
// through, and the push a received hit gives its swing.
#include "gameplay/characters/hit_feedback.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/object_walk.h"

#include "core/fix_math.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/survival/survival_facade.h"

namespace {

// The least push a received hit gives, so that every hit shows.
const Fix minimumPush(98);
const Fix thirdDivisor = Fix::from_int(3);
constexpr int32_t ballTeam = 99;

}  // namespace

// An entry blocks new strikes on its target until update_hits runs its timer out or update clears
// the list when the swing turns.
bool BallInstance::is_in_object_list(uint32_t target) const
{
    for (const ProjectileInstance::UidTimer_s& entry : hitObjectList)
        if (entry.uid == target) return true;
    return false;
}

std::shared_ptr<CharacterData::Hit> BallInstance::momentum_hit(const BallData& data) const
{
    // The direction of the swing does not matter, only its speed.
    const Fix momentum = math::abs(velocity) * data.mass;
    std::shared_ptr<CharacterData::Hit> chosen;
    for (const std::shared_ptr<BallData::ForceHit_s>& entry : data.hitByForce) {
        if (!entry) continue;
        // Stopping here relies on the entries being sorted by rising force. With forces 2, 5 and
        // 9, a momentum of 6 picks the entry of 5, and a momentum of 1 picks none.
        if (Fix::from_int(entry->force) > momentum) break;
        chosen = entry->hit;
    }
    return chosen;
}

void BallInstance::update_hits()
{
    // A frozen ball neither strikes nor ages its list, so the time between hits is counted in
    // unfrozen frames only.
    if (hitFreezeTimer > Fix()) return;
    const std::shared_ptr<BallData> data = Data();
    const std::shared_ptr<CharacterData::Hit> hit = data && data->mass > Fix() ? momentum_hit(*data) : nullptr;
    if (hit) {
        const FixBoundingBox3d_s box = get_HitBox();
        for (ObjectWalk walk; walk.MoveNext();) {
            PhysicalObjectBase& candidate = walk.Object();
            // If the walk meets this ball, its own can_be_hit_by refuses it. The hurt box comes
            // last, being needed only for targets that passed the other tests. One pass may strike
            // several targets, as the freeze set by strike does not stop the loop.
            if (is_in_object_list(candidate.uid) || !candidate.can_be_hit_by(this, *hit, ballTeam) ||
                !box.intersects(candidate.get_HurtBox()))
                continue;
            // Held while it takes the hit.
            const std::shared_ptr<PhysicalObjectBase> target = walk.Current();
            strike(*target, hit, box, data->timeBetweenHits);
        }
    }
    // Backwards, because RemoveAt shifts the entries after it. This runs even when the ball is too
    // slow to hit.
    for (int32_t i = hitObjectList.Count() - 1; i >= 0; --i) {
        ProjectileInstance::UidTimer_s& entry = hitObjectList[i];
        // A new entry already loses one here in the frame of its strike: a time of 2 goes to 1, 0,
        // then -1 on the third pass, which removes it.
        if (--entry.timer < 0) hitObjectList.RemoveAt(i);
    }
}

void BallInstance::strike(PhysicalObjectBase& target, const std::shared_ptr<CharacterData::Hit>& hit,
                          const FixBoundingBox3d_s& box, int32_t timeBetweenHits)
{
    // The middle of the overlap serves as the contact point in x and y, while the depth follows
    // the target.
    const FixBoundingBox3d_s overlap = box.intersection(target.get_HurtBox());
    const FixVec3 centre = overlap.Center();
    const Vec3 at(centre.x.obsolete_float(), centre.y.obsolete_float(), (target.Z() + Fix(13107)).obsolete_float());
    hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
    target.receive_hit(this, hit, at);
    // Stored by uid, so the list does not keep the target alive.
    hitObjectList.Add(ProjectileInstance::UidTimer_s{target.uid, timeBetweenHits});
}

bool BallInstance::can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& /*hit*/, int32_t /*team*/)
{
    return attacker != this;
}

void BallInstance::receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position)
{
    if (!hit || game::is_in_survival_no_interaction_mode(true, true)) return;
    const float direction = attacker && attacker->sprite->flipX ? 1.0f : -1.0f;
    // Feedback, freeze and combo come before the data check, so a ball that cannot take speed
    // still reacts to the hit.
    hit_feedback::play(*hit, this, attacker, direction, position);
    hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
    increase_combo_just_hit(attacker);
    const std::shared_ptr<BallData> data = Data();
    if (!data || !has_valid_mass(*data)) return;

    // A negative horizontal force pulls toward the attacker: facing +1 with a force of -6 gives a
    // side of -1.
    Fix side = (attacker ? attacker->get_Direction() : Fix::One) * math::sign_not_zero(hit->horizontalForce);
    auto* character = dynamic_cast<Character*>(attacker);
    // A body hit pushes the way the character moves, whatever its facing. An exterior force pushes
    // away from the attacker's position.
    if (character && character->IsBodyHit()) side = math::sign_not_zero(character->speed.x);
    else if (attacker && hit->exteriorHorizontalForce) side = math::sign_not_zero(X() - attacker->X());

    Fix force = math::max(math::max(hit->verticalForce, math::abs(hit->horizontalForce)), hit->juggleHorizontalSpeed);
    // A hit with upward force replaces the swing's speed. Others add to it, with a third of their
    // force.
    bool setsSpeed = hit->verticalForce > Fix();
    if (!setsSpeed) force = force / thirdDivisor;
    // has_valid_mass above guarantees a divisor over zero. With damages 4, a force of 6 cut to 2,
    // both factors 0.5 and mass 2, the push is (2 + 1) / 2 = 1.5 times the side.
    Fix push = side * (hit->damages * data->damageToSpeedFactor + force * data->forceToSpeedFactor) / data->mass;
    if (dynamic_cast<ThrownPickup*>(attacker)) {
        push = push * data->thrownWeaponMultiplier;
        // A thrown pickup always adds to the swing, even with upward force.
        setsSpeed = false;
    }
    push = Fix::Clamp(push, -data->maxVelocityPerHit, data->maxVelocityPerHit);
    if (setsSpeed) {
        velocity = push;
    } else {
        // Rebuilt from the side, so even a push of zero keeps a direction.
        if (math::abs(push) < minimumPush) push = side * minimumPush;
        velocity = velocity + push;
    }
    // The limit per hit does not bound a sum of pushes, so the total is limited as well.
    velocity = Fix::Clamp(velocity, -data->maxVelocity, data->maxVelocity);
}

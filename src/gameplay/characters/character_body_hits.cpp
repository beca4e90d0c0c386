// A knocked-out body in flight: the decor zones it strikes, the destroyable
// it runs into, its bounce off a wall, and the characters and objects it
// strikes while it carries a body hit.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"

#include "core/exact_cast.h"
#include "core/fix_math.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "schema/activable_data.h"
#include "schema/decor_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/training_move_enum.h"

namespace {

using K = CharacterStateKind;

constexpr Fix wallNormalMin = Fix(21846);  // 0.3333: a wall that faces the flight
constexpr Fix zoneNormalMin = Fix(6554);   // 0.1
constexpr Fix inFront = Fix(655);          // 0.01
// Made once: a text made from a literal allocates.
const String wallBounceName("WallBounce");

// The decor zone of a contact, or none (an id outside the decor's zones names none).
const DecorObject::Zone* zone_of(const ContactPoint_s& contact)
{
    const std::shared_ptr<DecorData> decor = game::Decor();
    if (!decor || contact.zoneId < 0 || decor->_zoneArray.is_null() || contact.zoneId >= decor->_zoneArray.Length())
        return nullptr;
    return decor->_zoneArray[contact.zoneId].get();
}

// Connects the body hit on `target` at `impact` and spends one strike of it.
void strike(Character& body, PhysicalObjectBase& target, Vec3 impact, bool asBodyHit)
{
    body.hitObjectUidList.Add(target.uid);
    // A local share of the hit data keeps it alive for the whole strike, even if the target's
    // reaction or the last decrease clears bodyHitHitData.
    const std::shared_ptr<CharacterData::Hit> hit = body.bodyHitHitData;
    if (body.controller) {
        const ActingCharacterScope acting(body);
        body.controller->ConnectHit(*hit);
    }
    body.hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
    body.speed.x = body.speed.x * game::Config().bodyHitHorizontalSpeedReduction;
    // The flag is static, so it is raised just around receive_hit and lowered at once; left up, it
    // would mark later hits as body hits too.
    CharacterState::contextBodyHit = asBodyHit;
    target.receive_hit(&body, hit, impact);
    CharacterState::contextBodyHit = false;
    // Comes last, since spending the last strike clears bodyHitHitData. With a counter of 2 the
    // first target leaves 1 and the second brings the reset, which makes IsBodyHit false and so
    // ends the loops further down.
    body.body_hit_decrease();
}

}  // namespace

bool Character::IsBodyHit() const
{
    return bodyHitCounter > 0 && bodyHitHitData && (state_is(K::AirHit) || state_is(K::StandHit));
}

// A freeze above 0 is what marks wallBounce as pending, so a bounce configured with a freeze of 0
// frames never takes place.
bool Character::IsWallBounce() const { return wallBounce.freeze > 0 && state_is(K::AirHit); }

void Character::body_hit_reset()
{
    bodyHitCounter = 0;
    bodyHitTeamId = -1;
    bodyHitHitData = nullptr;
}

void Character::body_hit_decrease()
{
    if (--bodyHitCounter <= 0) body_hit_reset();
}

// True when the destroyable's top lies below the lowest quarter line of the body. For a hurt box
// from 40 to 80 the line is at 50: a top at 49 counts as flown over, a top at 50 does not. Data
// flagged noHurtBox answers false before the boxes are compared.
bool Character::is_higher_than_destroyable(PhysicalObjectBase& destroyable)
{
    auto* d = dynamic_cast<DestroyableObjectInstance*>(&destroyable);
    const std::shared_ptr<DestroyableObjectData> data = d ? d->dataRef.get() : nullptr;
    if (data && data->noHurtBox) return false;
    const FixBoundingBox3d_s theirs = destroyable.get_HurtBox();
    return theirs.max.y < hurtBox.min.y + (hurtBox.max.y - hurtBox.min.y) / Fix::from_int(4);
}

bool Character::wall_bounce_on_collided_zone_is_disabled_by_max_height() const
{
    if (lastFrameCollisionList.Count() == 0) return false;
    const DecorObject::Zone* zone = zone_of(lastFrameCollisionList[0]);
    return zone && zone->maxWallBounceHeight < hurtBox.Center().y;
}

// Makes no box test of its own: the caller passes an object the body has already run into. The
// impact sits on the body's leading edge, at its centre height or at the target's top if that is
// lower, and 0.01 past the greater Z of the two. A centre at 60 against a top at 45 gives 45.
void Character::apply_body_hit_to_physical_object(PhysicalObjectBase& target)
{
    if (hitObjectUidList.Contains(target.uid) || !bodyHitHitData) return;
    const FixBoundingBox3d_s theirs = target.get_HurtBox();
    const Fix y = math::min(hurtBox.Center().y, theirs.max.y);
    const Fix z = math::max(Z(), target.Z()) + inFront;
    const Fix x = speed.x > Fix() ? hurtBox.max.x : hurtBox.min.x;
    strike(*this, target, FixVec3(x, y, z).obsolete_float(), false);
}

// Decor zones come first and end the call when one strikes; then come the destroyable, the bounce,
// the characters and the objects. Later steps rely on that order, because the destroyable step
// sets the wallBounce, and may set the body hit, that they read.
void Character::update_body_hit_and_wall_bounce()
{
    if (GrabSource()) return;
    const GameplayConfigData& config = game::Config();

    // Decor zones that strike a body flying into them.
    if (Y() > Fix() && wallBounceCounter <= config.decorZoneHitBounceLimit &&
        !wall_bounce_on_collided_zone_is_disabled_by_max_height()) {
        for (const ContactPoint_s& contact : lastFrameCollisionList) {
            const DecorObject::Zone* zone = zone_of(contact);
            if (!zone || !zone->collisionHit) continue;
            // The flight is against the surface when the signs are opposite: speed 3 with normal
            // -0.8 gives 1 on both sides. The zero speed test is needed because 0 would also match
            // a normal of 0.
            const bool against = math::sign(speed.x) == -math::sign(contact.normal.x) && speed.x != Fix();
            if (!against || math::abs(contact.normal.x) <= zoneNormalMin) continue;
            if (!can_be_hit_by(nullptr, *zone->collisionHit, 99)) continue;
            // The count is shared with the wall bounces below and is tested before it is raised,
            // so with a limit of 2 the counts 0, 1 and 2 still pass.
            ++wallBounceCounter;
            CharacterState::contextDirection = math::sign(contact.normal.x).to_int();
            CharacterState::contextWallBounceHit = true;
            receive_hit(nullptr, zone->collisionHit, hurtBox.Center().obsolete_float());
            return;
        }
    }

    // This share keeps the object alive to the end of the call, as destroyable is a bare pointer
    // into it that is read again after the object may have been struck. With no object the cast
    // gives null.
    const std::shared_ptr<PhysicalObjectBase> collided = game::get_physical_object_from_uid(lastFrameCollidedPhysicalObjectUid);
    auto* destroyable = dynamic_cast<DestroyableObjectInstance*>(collided.get());
    if (!IsBodyHit() && !IsWallBounce() && !destroyable) return;
    if (hitFreezeTimer > Fix() || bounceCounter < 1) return;

    bool blocked = false;
    if (destroyable) {
        wallBounce = config.destroyableWallBounce;
        if (is_higher_than_destroyable(*destroyable)) {
            blocked = true;
        } else if (!IsBodyHit() && config.destroyableBodyHit) {
            bodyHitCounter = 1;
            bodyHitHitData = config.destroyableBodyHit;
            apply_body_hit_to_physical_object(*destroyable);
        }
    }
    if (IsWallBounce() && wall_bounce_on_collided_zone_is_disabled_by_max_height()) blocked = true;

    const FixVec2 normal = lastFrameBackgroundCollisionNormal;
    // Signs that cancel mean opposed directions: normal -0.5 and speed 4 give -1 + 1 = 0, and 0.5
    // passes the minimum. Two zeros would cancel as well, but the minimum rejects them.
    const bool facing = math::sign(normal.x) + math::sign(speed.x) == Fix() && math::abs(normal.x) >= wallNormalMin;
    // A wall that does not face the flight clears the bounce as a blocked one does.
    if (wallBounceCounter <= config.wallBounceLimit && IsWallBounce() && (Y() >= config.wallBounceMinHeight || destroyable)) {
        if (facing && !blocked && !game::is_point_inside_active_zone(LevelSpacePosition(), DecorZoneEnum::hole)) {
            ++wallBounceCounter;
            const Fix side = math::sign(normal.x);
            const Vec3 at = FixVec3(X() - side * MainHurtBoxHalfWidth(), Y() + hurtBoxHeight / Fix::from_int(2), Z())
                                .obsolete_float();
            feedback_links::get().playAtPosition(main_::get_Globals()->wallBounce, at,
                                                 (-math::sign(speed.x)).obsolete_float());
            // Speed 6 with a multiplier of 0.5 leaves -3; the vertical speed is replaced, not
            // scaled.
            speed.x = speed.x * -wallBounce.speedXMultiplier;
            speed.y = wallBounce.speedY;
            hitFreezeTimer = Fix::from_int(wallBounce.freeze);
            const bool friendly = !IsBodyHit() && playerId != -1 && wallBounceHitPlayerId != -1 &&
                                  teamId == wallBounceHitTeamId;
            const std::shared_ptr<PhysicalObjectBase> hitter = game::get_physical_object_from_uid(wallBounceHitPhysicalObjectUid);
            const Fix damage = wallBounce.damages *
                               game::get_damage_multiplier(*this, hitter.get(), wallBounceHitTeamId, false, true, friendly);
            const std::shared_ptr<Character> credited = game::get_character_by_player_id(wallBounceHitPlayerId);
            const std::shared_ptr<CharacterData>& data = Data();
            if (wallBounceHitPlayerId >= 0 && data && data->canEarnScore) {
                // Score is capped by the life left, so damage 30 on life 12 earns 12, and a body
                // at 0 life earns nothing. It has to be worked out before life_substract lowers
                // the life.
                const int32_t points = math::min(damage, life).to_int();
                if (points > 0) {
                    game::state->combo_increase(wallBounceHitPlayerId, Fix::from_int(points));
                    game::state->add_score(wallBounceHitPlayerId, points, ScoreIncreaseReasonEnum::hitEnemy);
                }
            }
            life_substract(damage, UiEventTypeEnum::gotHit, credited.get());
            change_direction(-get_Direction());
            if (sprite->has_animation(wallBounceName))
                sprite->play_animation(wallBounceName, -1, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
            if (collided) {
                const auto* named = destroyable ? destroyable->dataRef.get().get() : nullptr;
                // A barrel is recognised by the lowercase text in its display name, so renaming
                // the data changes which move is recorded. Bounces off an object are recorded for
                // player 0, those off a wall for the player in wallBounceHitPlayerId.
                const bool barrel = named && named->displayName.view_or_empty().find("barrel") != std::string_view::npos;
                if (const std::shared_ptr<Character> first = game::get_character_by_player_id(0))
                    game::state->record_move(*first, barrel ? TrainingMoveEnum::barrelBounce : TrainingMoveEnum::bounce);
            } else if (credited) {
                game::state->record_move(*credited, TrainingMoveEnum::wallBounce);
            }
        }
        // Cleared whether or not the body rebounded, so a pending bounce is used up by its first
        // qualifying check. A body below the minimum height that has met no destroyable keeps it
        // for a later frame.
        wallBounce = CharacterData::WallBounce_s{};
    }

    // Characters struck by the flying body.
    if (IsBodyHit()) {
        const FixBoundingBox3d_s box = get_BodyHitHitBox();
        const List<std::shared_ptr<Character>> characters = game::Characters();
        for (int32_t i = 0; i < characters.Count() && IsBodyHit(); ++i) {
            Character& c = *characters[i];
            if (&c == this || (bodyHitPlayerId != -1 && c.playerId == bodyHitPlayerId)) continue;
            // When bodyHitPlayerId names a player, players of bodyHitTeamId are spared, but other
            // characters of that team are not. With -1 neither this test nor the one on the player
            // above applies.
            if (bodyHitPlayerId != -1 && c.IsPlayer() && c.teamId == bodyHitTeamId) continue;
            if (!c.can_be_hit_by(this, *bodyHitHitData, bodyHitTeamId) || !box.intersects(c.hurtBox) ||
                hitObjectUidList.Contains(c.uid))
                continue;
            const Fix x = speed.x > Fix() ? c.hurtBox.max.x : c.hurtBox.min.x;
            const Vec3 impact = FixVec3(x, box.Center().y, math::max(Z(), c.Z()) + inFront).obsolete_float();
            game::state->record_move(*this, TrainingMoveEnum::bodyHit);
            strike(*this, c, impact, true);
        }
    }
    // Objects struck by it: balls and what a hit activates.
    if (IsBodyHit()) {
        const List<std::shared_ptr<PhysicalObjectBase>>& objects = game::get_LevelState()->physicalObjectList;
        for (int32_t i = 0; i < objects.Count() && IsBodyHit(); ++i) {
            PhysicalObjectBase& object = *objects[i];
            auto* activable = dynamic_cast<ActivableInstance*>(&object);
            const std::shared_ptr<ActivableData> activableData = activable ? activable->dataRef.get() : nullptr;
            const bool byHits = activableData && activableData->activationType == ActivationTypeEnum::hit;
            if (!byHits && !exact_cast<BallInstance>(&object)) continue;
            const FixBoundingBox3d_s theirs = object.get_HurtBox();
            if (!object.can_be_hit_by(this, *bodyHitHitData, bodyHitTeamId) || !hurtBox.intersects(theirs) ||
                hitObjectUidList.Contains(object.uid))
                continue;
            const Fix x = speed.x > Fix() ? theirs.max.x : theirs.min.x;
            const Vec3 impact = FixVec3(x, hurtBox.Center().y, math::max(Z(), object.Z()) + inFront).obsolete_float();
            strike(*this, object, impact, true);
        }
    }
}

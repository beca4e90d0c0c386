// The character's current hit (the move's hit at the animation's hit id, or
// the held weapon's own) and the box it strikes with in the world, computed
// at most once a frame; and the box a flying body strikes with.
#include "gameplay/characters/character.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

#include <algorithm>
#include <limits>

namespace {

// Made once: a text made from a literal allocates.
const String inHandName("InHand");

// Both none and ignore mean that the move strikes without a weapon; any other type makes
// CurrentHit depend on what the hand holds.
bool needs_weapon(const CharacterData::Move& move)
{
    return move.weaponType != WeaponTypeEnum::none && move.weaponType != WeaponTypeEnum::ignore;
}

// Null when the hand is empty, when the pickup's data does not resolve, or when that pickup is not
// a weapon.
std::shared_ptr<WeaponData> held_weapon(const Character& c)
{
    if (!c.heldPickup) return nullptr;
    const std::shared_ptr<PickupData> pickup = c.heldPickup->pickupDataRef.get();
    return pickup ? pickup->weapon : nullptr;
}

// The whole frame the sprite shows.
int32_t whole_frame(const AnimatedSprite& sprite) { return math::floor_to_int(sprite.frame); }

}  // namespace

void Character::update_hit_cache()
{
    // Set first, so that each early way out leaves -1, which CurrentHit and get_CurrentMoveHitBox
    // read as no hit. Both use this stored id and not the sprite, so a change of frame shows in
    // them only after this method has run. A box already held in _hitBox is not emptied here.
    _hitId = -1;
    if (!CurrentMoveData()) return;
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    if (animation) _hitId = game::get_hit_id(*animation, whole_frame(*sprite));
}

std::shared_ptr<CharacterData::Hit> Character::CurrentHit() const
{
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    if (!move || _hitId < 0 || utils::get_count(move->hitArray) == 0) return nullptr;
    // A weapon move with an empty hand strikes nothing, even where the animation has a hit.
    if (needs_weapon(*move) && !heldPickup) return nullptr;
    // A hit id past the end uses the last hit: with two entries, id 4 reads index 1. An animation
    // may thus strike more often than the move lists hits.
    const std::shared_ptr<CharacterData::Hit>& own = move->hitArray[std::min(_hitId, move->hitArray.Length() - 1)];
    // A weaponHitId of 0 or more hands the strike over to the weapon's own hit, clamped the same
    // way. If the weapon lists no hits, the move's hit stands.
    if (needs_weapon(*move) && own && own->weaponHitId >= 0) {
        const std::shared_ptr<WeaponData> weapon = held_weapon(*this);
        if (weapon && utils::get_count(weapon->hitArray) > 0)
            return weapon->hitArray[std::min(own->weaponHitId, weapon->hitArray.Length() - 1)];
    }
    return own;
}

std::shared_ptr<CharacterData::Hit> Character::NextHit() const
{
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    if (!move) return nullptr;
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    if (!animation) return nullptr;
    const int32_t next = game::get_next_hit_id(*animation, whole_frame(*sprite));
    // Unlike CurrentHit, this neither clamps the id nor looks at the weapon: an id past the end
    // gives null.
    if (next < 0 || next >= utils::get_count(move->hitArray)) return nullptr;
    return move->hitArray[next];
}

int32_t Character::FrameOfFirstHit() const
{
    // The largest int32 means that there is no hit box, so the result compares as later than any
    // real frame. The boxes need not be sorted by time, as the whole array is scanned.
    int32_t first = std::numeric_limits<int32_t>::max();
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    if (!animation || animation->boxArray.is_null()) return first;
    for (const AnimatedSpriteData::Box_s& box : animation->boxArray)
        if (box.type == CollisionBoxEnum::hit) first = std::min(first, box.time);
    return first;
}

FixBoundingBox3d_s Character::transform_bounding_box(FixBoundingBox2d_s box, Fix halfDepth, FixVec2 offset, Fix angle,
                                                     Fix depthOffset) const
{
    const std::shared_ptr<CharacterData>& data = Data();
    const FixVec2 scale = data ? data->scale : FixVec2(Fix::from_int(1), Fix::from_int(1));
    box = box * scale;
    offset = offset * scale;
    // A negative scale would leave min beyond max, so the box is rebuilt from its two corners
    // before it is turned.
    box = FixBoundingBox2d_s::new_from_points(box.min, box.max);
    if (angle != Fix()) box.rotate_radians(angle);
    // Mirroring comes after the rotation, so angles are given for a character facing right. With x
    // at 10, a box from 1 to 3 and an offset of 2, facing right gives 13 to 15 and facing left
    // gives 5 to 7.
    if (get_Direction() == Fix::from_int(-1)) {
        box.flip_x();
        offset.x = -offset.x;
    }
    const FixVec3 p = Position();
    const FixVec2 at = FixVec2(p.x, p.y) + offset;
    // The depth offset is not mirrored with the direction: at z 4, an offset of 1 and a half depth
    // of 2 span 3 to 7 either way.
    return {box.min.x + at.x, box.min.y + at.y, p.z + depthOffset - halfDepth,
            box.max.x + at.x, box.max.y + at.y, p.z + depthOffset + halfDepth};
}

FixBoundingBox3d_s Character::get_CurrentMoveHitBox()
{
    const std::shared_ptr<CharacterData::Move>& move = CurrentMoveData();
    // A zero box means not computed yet, so a box once found is returned unchanged until something
    // empties it.
    if (!_hitBox.IsZero() || _hitId < 0 || !move) return _hitBox;
    const std::shared_ptr<CharacterData::Hit> hit = CurrentHit();
    const Fix halfDepth = hit ? hit->get_hit_box_half_depth_for_character(playerId) : game::Config().defaultHitBoxHalfDepth;
    const Fix depthOffset = hit ? hit->hitBoxOffset : Fix();
    if (needs_weapon(*move) && hit && hit->weaponModifiesHitBox) {
        // The weapon's own rectangle, carried by the sprite's weapon dummy;
        // without a dummy at this frame the box stays empty.
        AnimatedSpriteData::WeaponDummy_s dummy;
        if (!heldPickup || !sprite->try_get_weapon_dummy(dummy)) return _hitBox;
        const std::shared_ptr<AnimatedSpriteData> weaponSprite = heldPickup->Data();
        std::shared_ptr<AnimatedSpriteData::Animation> inHand =
            weaponSprite ? weaponSprite->get_animation(inHandName) : nullptr;
        // A weapon sprite without the in-hand animation lends the first box of its first
        // animation.
        if (!inHand && weaponSprite && utils::get_count(weaponSprite->animationArray) > 0)
            inHand = weaponSprite->animationArray[0];
        if (!inHand || utils::get_count(inHand->boxArray) == 0) return _hitBox;
        const std::shared_ptr<CharacterData>& data = Data();
        const FixVec2 scale = data ? data->scale : FixVec2(Fix::from_int(1), Fix::from_int(1));
        FixBoundingBox2d_s rectangle(inHand->boxArray[0].box);
        // Dividing cancels the scale that transform_bounding_box applies next, so the weapon keeps
        // its own size while the dummy's offset is scaled: at scale 2 a width of 4 becomes 2, then
        // 4 again. A zero scale skips the division.
        if (scale.x != Fix() && scale.y != Fix()) rectangle = FixBoundingBox2d_s(rectangle.min / scale, rectangle.max / scale);
        _hitBox = transform_bounding_box(rectangle, halfDepth, dummy.offset, dummy.rotation, depthOffset);
        // Stretches the box back to the body, so that a target standing between the hand and the
        // body is reached: with X at 10, a box from 12 to 14 becomes 10 to 14.
        _hitBox.min.x = std::min(_hitBox.min.x, X());
        _hitBox.max.x = std::max(_hitBox.max.x, X());
        return _hitBox;
    }
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    if (!animation) return _hitBox;
    const FixBoundingBox2d_s rectangle(game::get_box(animation->boxArray, CollisionBoxEnum::hit, _hitId));
    _hitBox = transform_bounding_box(rectangle, halfDepth, FixVec2(), Fix(), depthOffset);
    return _hitBox;
}

void Character::clear_hit_info(bool clearList)
{
    // Passing false keeps the list, so objects already struck stay immune to this character's
    // hits. The hit id is dropped either way, and CurrentHit gives null until update_hit_cache
    // finds one again.
    if (clearList) hitObjectUidList.Clear();
    IsTradeHitOrParry = false;
    _hitId = -1;
}

FixBoundingBox3d_s Character::get_BodyHitHitBox() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    // Takes the wider of the two half widths. The box is symmetric about the position in x, so it
    // needs no mirroring by direction.
    const Fix w = std::max(MainHurtBoxHalfWidth(), data ? data->airKoHurtBoxHalfWidth : Fix());
    const Fix d = HurtBoxHalfDepth();
    const FixVec3 p = Position();
    return {p.x - w, p.y - game::Config().bodyHitHitBoxExtendDown, p.z - d, p.x + w, p.y + MainHurtBoxHeight(), p.z + d};
}

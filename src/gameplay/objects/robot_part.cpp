// One robot part: its frame, the hits it deals while its animation's hit key
// is open, and the hits it takes, which hurt the robot's driver and send a
// shock along the chain that starts at the part.
#include "gameplay/characters/hit_feedback.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/object_walk.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/object_effects.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Carries a robot part through its frame, the strikes it deals and the hits it takes, looking up
// its robot by robotId and its record by partId at each use. For strikes, HitKey finds the key
// open at the robot's current frame and update_hits turns it into a box that reaches each object
// once per window. For hits taken, can_be_hit_by filters by attacker and team; receive_hit then
// takes life from the driver in slot 0, not from the part, and hands a shock to the robot's joint
// chains.
constexpr int32_t robotPartTeam = 99;
constexpr int32_t playersTeam = 0;
const String mechaHit("MechaHit");
const Fix seatFreeze = Fix(0xa0000);
// Hits land a little in front of what they hit.
const Fix hitDepthInFront = Fix(13107);

bool contains(const List<uint32_t>& uids, uint32_t uid)
{
    for (const uint32_t entry : uids)
        if (entry == uid) return true;
    return false;
}

}  // namespace

std::shared_ptr<RobotInstance> RobotPartInstance::ParentRobot() const
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level || robotId < 0 || robotId >= level->robotList.Count()) return nullptr;
    return level->robotList[robotId];
}

std::shared_ptr<RobotData::RobotPartData> RobotPartInstance::Data() const
{
    const std::shared_ptr<RobotInstance> robot = ParentRobot();
    const std::shared_ptr<RobotData> data = robot ? robot->Data() : nullptr;
    if (!data || partId < 0 || partId >= data->partArray.Length()) return nullptr;
    // The slot itself can be null, so callers test the result even when partId is in range.
    return data->partArray[partId];
}

String RobotPartInstance::PartName() const
{
    const std::shared_ptr<RobotData::RobotPartData> data = Data();
    return data ? data->Name() : String();
}

Fix RobotPartInstance::get_MaxLife() const
{
    const std::shared_ptr<RobotData::RobotPartData> data = Data();
    return Fix::from_int(data ? data->life : 0);
}

std::shared_ptr<RobotAnimation::Keyframe::HitKey> RobotPartInstance::HitKey() const
{
    const std::shared_ptr<RobotInstance> robot = ParentRobot();
    const std::shared_ptr<RobotAnimation> animation = robot ? robot->Animation() : nullptr;
    if (!animation || animation->partAnimArray.is_null()) return nullptr;
    const String name = PartName();
    for (const std::shared_ptr<RobotAnimation::PartAnimation>& track : animation->partAnimArray) {
        if (!track || track->partName != name || track->keyframeArray.is_null() || track->keyframeArray.Length() == 0)
            continue;
        // A track with no key at this frame does not end the search, since a later track can name
        // the same part.
        if (std::shared_ptr<RobotAnimation::Keyframe::HitKey> key = track->get_hit_key(robot->frame)) return key;
    }
    return nullptr;
}

Vec3 RobotPartInstance::HitFreezeOffset() const
{
    static const GraphicsConfigData defaults;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    const float distance = (config ? *config : defaults).hitFreezeVibrationDistance;
    // The low two bits of a timer running 4, 3, 2, 1, 0 are 0, 3, 2, 1, 0; turning 3 into 1 makes
    // that 0, 1, 2, 1, 0, a swing out and back that ends at rest.
    int32_t step = hitFreezeTimer.to_int() & 3;
    if (step == 3) step = 1;
    const float side = sprite->flipX ? 1.0f : -1.0f;
    return Vec3(distance * side * static_cast<float>(step), 0.0f, 0.0f);
}

void RobotPartInstance::update()
{
    if (hitFreezeTimer > Fix()) hitFreezeTimer = hitFreezeTimer - Fix::One;
    sprite->update_effects();
    // Set only while update_animation runs, then reset to null and not to an earlier value, so
    // this must not be called in the middle of another body's step.
    game::currentBody = this;
    update_animation(true);
    game::currentBody = nullptr;
    if (sprite->finished && sprite->dataRef.get())
        sprite->play_animation(String(), 0, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
    if (const std::shared_ptr<RobotInstance> robot = ParentRobot()) object_effects::add(*sprite, robot->constantFeedbackOnParts);
}

void RobotPartInstance::update_hits()
{
    const std::shared_ptr<RobotAnimation::Keyframe::HitKey> key = HitKey();
    const std::shared_ptr<RobotInstance> robot = ParentRobot();
    const std::shared_ptr<RobotData> data = robot ? robot->Data() : nullptr;
    // The list is emptied only when no hit is open, which lets the next window strike the same
    // objects again. Keys that follow each other without a gap, even with different hitIds,
    // therefore count as one window.
    if (!key || key->hitId < 0 || !data) {
        hitObjectList.Clear();
        return;
    }
    // A hit the data does not have keeps the window closed.
    if (data->hitArray.is_null() || key->hitId >= data->hitArray.Length() || !data->hitArray[key->hitId]) {
        robot->report_data_fault(RobotInstance::hitIdOutOfRange, "Robot hit key beyond the hits: " + std::to_string(key->hitId));
        hitObjectList.Clear();
        return;
    }
    const std::shared_ptr<CharacterData::Hit>& hit = data->hitArray[key->hitId];
    const FixBoundingBox3d_s box = key->get_hit_box(get_HurtBox());
    for (ObjectWalk walk; walk.MoveNext();) {
        PhysicalObjectBase& candidate = walk.Object();
        const FixBoundingBox3d_s hurt = candidate.get_HurtBox();
        // The strike goes out as team 99, while a part's own can_be_hit_by accepts team 0 only, so
        // robots do not damage each other's parts.
        if (!box.intersects(hurt) || contains(hitObjectList, candidate.uid) ||
            !candidate.can_be_hit_by(this, *hit, robotPartTeam))
            continue;
        // Held while it takes the hit.
        const std::shared_ptr<PhysicalObjectBase> target = walk.Current();
        // The effect point is the middle of the overlap in x and y, but its depth comes from the
        // target, so it does not depend on how deep the boxes are.
        const FixVec3 centre = box.intersection(hurt).Center();
        const Vec3 at(centre.x.obsolete_float(), centre.y.obsolete_float(), (target->Z() + hitDepthInFront).obsolete_float());
        target->receive_hit(this, hit, at);
        hitObjectList.Add(target->uid);
    }
}

bool RobotPartInstance::can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& /*hit*/, int32_t team)
{
    if (attacker == this) return false;
    // Parts of one robot never hit each other, whatever team is passed.
    if (const RobotPartInstance* part = exact_cast<RobotPartInstance>(attacker); part && part->robotId == robotId)
        return false;
    return team == playersTeam;
}

void RobotPartInstance::receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position)
{
    if (!hit) return;
    // Read from the way the attacker's sprite is flipped, not from positions; without an attacker
    // it is false and the direction is -1.
    const bool fromLeft = attacker && attacker->sprite->flipX;
    hit_feedback::play(*hit, this, attacker, fromLeft ? 1.0f : -1.0f, position);
    // Replaces what was left of an earlier freeze; the two do not add up.
    hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
    const std::shared_ptr<RobotInstance> robot = ParentRobot();
    if (!robot) return;
    const std::shared_ptr<RobotData> data = robot->Data();
    const std::shared_ptr<Character> main = robot->driver(0);
    // A dead or absent driver skips the damage and the score, but the shock below still runs.
    if (data && main && main->life > Fix()) {
        main->sprite->play_animation(mechaHit, -1, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
        if (const std::shared_ptr<RobotPartInstance> seat = robot->get_part(data->seatPartName)) seat->hitFreezeTimer = seatFreeze;
        const int32_t team = attacker ? attacker->teamId : -1;
        const Fix damage = data->hitDamageFactor * game::get_concrete_damages(*main, *hit, attacker, team, false, true);
        if (attacker && attacker->playerId >= 0) {
            // Points are whole and capped by the life left: damage 30.5 against life 12 scores 12,
            // and damage 0.5 scores nothing. This has to come before life_substract, which lowers
            // the life it reads.
            const int32_t points = std::min(Fix::Floor(damage).to_int(), Fix::Floor(main->life).to_int());
            if (points > 0) {
                game::state->add_score(attacker->playerId, points, ScoreIncreaseReasonEnum::hitEnemy);
                game::state->combo_increase(attacker->playerId, Fix::from_int(points));
            }
        }
        main->life_substract(damage, UiEventTypeEnum::gotHit, attacker);
    }
    // hitDamages stays at zero because the driver has paid above; with an amount set, run_shock
    // would take life a second time at the end of the chain.
    auto shock = std::make_shared<RobotInstance::JointFx::Shock>();
    shock->hitFreezeDuration = hit->hitFreezeDuration;
    shock->hitDirection = fromLeft ? 1 : -1;
    shock->hitterUid = attacker ? attacker->uid : 0;
    // add_joint_fx fills in the chain and the timer, and drops the shock when no chain starts at
    // this part.
    robot->add_joint_fx(PartName(), shock);
}

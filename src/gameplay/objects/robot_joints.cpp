// A robot's joint sprites and the effects that run along its chains: a
// shock travelling from the start part to the end part (a hit's), and a
// shake that makes the chain sag and swing back.
#include "gameplay/objects/robot_instance.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/object_effects.h"

#include <algorithm>

namespace {

// Lays out one sprite per joint in a single flat array, chain after chain, and steps the effects
// that run over it. update_joint_fx finds a chain's slice again by summing the joint counts of the
// chains before it, so it and add_joint_array must both count with joint_count and skip null
// chains alike. add_joint_fx ties an effect to a chain and sets its countdown; run_shock or
// run_shake then takes one frame off it per call, and the list drops it once the timer is below 1.
const String shockAnimation("Shock");
constexpr Fix arcPi = Fix(205887);
const Fix shakeSpeed = Fix::from_int(12);
const Fix shakeDepthDivisor = Fix::from_int(4);

void play_shock(const std::shared_ptr<RobotPartInstance>& part)
{
    if (part) part->sprite->play_animation_if_exists(shockAnimation, false, true, true, Fix());
}

void start_first_animation(AnimatedSprite& sprite)
{
    if (sprite.dataRef.get()) sprite.play_animation(String(), 0, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
}

}  // namespace

std::shared_ptr<RobotInstance> RobotJointInstance::ParentRobot() const
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level || level->robotList.Count() == 0) return nullptr;
    // The empty list has to return first: std::clamp needs a low bound no higher than the high
    // one, and Count() - 1 would be -1.
    return level->robotList[std::clamp(robotId, 0, level->robotList.Count() - 1)];
}

void RobotJointInstance::update()
{
    if (hitFreezeTimer > 0) --hitFreezeTimer;
    if (!sprite) return;
    sprite->update_animation(Fix::One, true);
    // Whichever animation has ended, a shock's included, the joint falls back to its first one.
    if (sprite->finished) start_first_animation(*sprite);
    if (const std::shared_ptr<RobotInstance> robot = ParentRobot()) object_effects::add(*sprite, robot->constantFeedbackOnParts);
}

int32_t RobotInstance::joint_count(const RobotData::RobotJointData& chain)
{
    // A negative count becomes 0 and 80 becomes 64. Array size, fill and slice lookup all depend
    // on this one rule.
    return std::clamp(chain.jointCount, 0, maxJointCount);
}

void RobotInstance::add_joint_array()
{
    const std::shared_ptr<RobotData> data = Data();
    int32_t total = 0;
    if (data)
        for (const std::shared_ptr<RobotData::RobotJointData>& chain : data->jointArray)
            if (chain) total += joint_count(*chain);
    // The size is summed with the same rule as the fill below, so u ends exactly at total: chains
    // of 3 and 70 joints give 67 slots, the second chain starting at slot 3.
    jointArray = Array<std::shared_ptr<RobotJointInstance>>(total);
    if (!data) return;
    int32_t u = 0;
    for (const std::shared_ptr<RobotData::RobotJointData>& chain : data->jointArray) {
        if (!chain) continue;
        if (chain->jointCount > maxJointCount)
            report_data_fault(tooManyJoints, "Robot joint chain of " + std::to_string(chain->jointCount) +
                                                 " joints cut to " + std::to_string(maxJointCount));
        for (int32_t i = 0; i < joint_count(*chain); ++i) {
            auto joint = std::make_shared<RobotJointInstance>();
            joint->sprite = std::make_shared<AnimatedSprite>(chain->joint.Path());
            start_first_animation(*joint->sprite);
            joint->sprite->flipX = chain->flipX;
            // The joint finds its robot again through this index, so uid must be set before the
            // joints are built.
            joint->robotId = uid;
            jointArray[u++] = joint;
        }
    }
}

void RobotInstance::add_joint_fx(const String& partName, const std::shared_ptr<JointFx>& fx)
{
    const std::shared_ptr<RobotData> data = Data();
    if (!data) return;
    for (int32_t i = 0; i < data->jointArray.Length(); ++i) {
        const std::shared_ptr<RobotData::RobotJointData>& chain = data->jointArray[i];
        if (!chain || chain->startPartName != partName) continue;
        fx->jointId = i;
        // The countdown comes from the data, whatever timer the caller left in fx.
        fx->timer = dynamic_cast<JointFx::Shock*>(fx.get()) ? data->shockDuration : data->shakeDuration;
        jointFxList.Add(fx);
        return;
    }
}

void RobotInstance::update_joint_fx()
{
    const std::shared_ptr<RobotData> data = Data();
    if (jointFxList.Count() == 0 || !data) return;
    for (const std::shared_ptr<JointFx>& fx : jointFxList) {
        // A chain index from a dump that the data does not have only runs out its time.
        if (fx->jointId < 0 || fx->jointId >= data->jointArray.Length() || !data->jointArray[fx->jointId]) {
            --fx->timer;
            continue;
        }
        // Index of the chain's first joint in the flat array: with chains of 5, 4 and 6 joints,
        // chain 2 starts at 9.
        int32_t base = 0;
        for (int32_t i = 0; i < fx->jointId; ++i)
            if (data->jointArray[i]) base += joint_count(*data->jointArray[i]);
        const int32_t count = joint_count(*data->jointArray[fx->jointId]);
        if (auto* shock = dynamic_cast<JointFx::Shock*>(fx.get())) run_shock(*shock, base, count);
        else run_shake(*fx, base, count);
    }
    // Runs backwards so that RemoveAt does not shift entries still to be looked at.
    for (int32_t i = jointFxList.Count() - 1; i >= 0; --i)
        if (jointFxList[i]->timer < 1) jointFxList.RemoveAt(i);
}

void RobotInstance::run_shock(JointFx::Shock& shock, int32_t base, int32_t count)
{
    const std::shared_ptr<RobotData> data = Data();
    const RobotData::RobotJointData& chain = *data->jointArray[shock.jointId];
    const int32_t duration = data->shockDuration;
    if (duration <= 0) {
        // No time to travel: the shock is over as soon as it starts.
        report_data_fault(zeroShockDuration, "Robot shock duration of 0 or less");
        play_shock(get_part(chain.startPartName));
        // The decrement below brings this to 0, so the end part's shock and the damage still
        // happen in this same call.
        shock.timer = 1;
    } else {
        const int64_t elapsed = static_cast<int64_t>(duration) - shock.timer;
        const int64_t reached = (elapsed * count) / duration;
        const int64_t front = ((elapsed + 1) * count) / duration;
        const int64_t joint = base + reached;
        // A joint is struck in the frame where the front moves past it. With a duration of 10 and
        // 4 joints, elapsed 2 gives reached 0 and front 1 (12 / 10), which strikes joint 0; joints
        // 1, 2 and 3 follow at elapsed 4, 7 and 9. The range checks cover a timer outside the
        // duration, which can put reached below 0 or past the chain.
        if (front != reached && reached >= 0 && reached < count && joint < jointArray.Length() && jointArray[joint]) {
            RobotJointInstance& reachedJoint = *jointArray[static_cast<int32_t>(joint)];
            if (reachedJoint.sprite)
                reachedJoint.sprite->play_animation_if_exists(shockAnimation, false, true, true, Fix());
            reachedJoint.hitFreezeTimer = shock.hitFreezeDuration;
            reachedJoint.hitDirection = shock.hitDirection;
        }
        if (shock.timer == duration) play_shock(get_part(chain.startPartName));
    }
    if (--shock.timer != 0) return;
    play_shock(get_part(chain.endPartName));
    const std::shared_ptr<Character> main = driver(0);
    // A shock made by RobotPartInstance::receive_hit leaves hitDamages at zero, as the driver was
    // already hurt there; a shock with an amount set takes its life on arrival.
    if (shock.hitDamages > Fix() && main)
        main->life_substract(data->hitDamageFactor * shock.hitDamages, UiEventTypeEnum::gotHit,
                             game::get_physical_object_from_uid(shock.hitterUid).get());
}

void RobotInstance::run_shake(JointFx& shake, int32_t base, int32_t count)
{
    const std::shared_ptr<RobotData> data = Data();
    const int32_t duration = data->shakeDuration;
    int32_t& timer = shake.timer;
    if (duration <= 0) {
        report_data_fault(zeroShakeDuration, "Robot shake duration of 0 or less");
        timer = 0;
        return;
    }
    // t falls from 1 towards 0. The sine starts at 0, so the chain leaves its rest position
    // without a jump, and the t * t factor below makes the swing die out by the end.
    const Fix t = Fix::from_int(timer) / Fix::from_int(duration);
    const Fix amp = math::sin_radians((Fix::One - t * t) * shakeSpeed);
    for (int32_t k = 0; k < count && base + k < jointArray.Length(); ++k) {
        const std::shared_ptr<RobotJointInstance>& joint = jointArray[base + k];
        if (!joint || !joint->sprite) continue;
        // Half a sine wave along the chain: joint 0 does not move, and with 8 joints the largest
        // offset is at joint 4.
        const Fix arc = math::sin_radians(arcPi * Fix::from_int(k) / Fix::from_int(count));
        // The offset is taken from the joint's present height, so two shakes on one chain add up.
        joint->sprite->position.y = joint->sprite->position.y - ((amp * t) * t) * arc / shakeDepthDivisor;
    }
    --timer;
}

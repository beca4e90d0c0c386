// A robot's keyframed step: its joints' frames, the animation frame, the
// parts moved by their position keys, the shake and command keys of the
// frame, the joints stretched between their parts and the driver on its seat.
#include "gameplay/objects/robot_instance.h"

#include "core/float_math.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"

namespace {

using Keyframe = RobotAnimation::Keyframe;

// A full sine period over a chain, in the raw form the chains were tuned with.
constexpr Fix twoPi = Fix(0x6487e);

// Where joint i of n sits along its chain: (2i + 1) / 2n, rounded half up.
Fix joint_cursor(int32_t i, int32_t n)
{
    const int64_t raw = ((2 * static_cast<int64_t>(i) + 1) * 0x20000 / (2 * static_cast<int64_t>(n)) + 1) / 2;
    return Fix(static_cast<int32_t>(raw));
}

void run_key(RobotInstance& robot, const RobotAnimation::PartAnimation& track, const Keyframe& key, bool runFunctions)
{
    if (typeid(key) == typeid(Keyframe::Shake)) {
        robot.add_joint_fx(track.partName, std::make_shared<RobotInstance::JointFx::Shake>());
        return;
    }
    const auto* command = dynamic_cast<const Keyframe::Function*>(&key);
    if (!command || !command->function || !runFunctions) return;
    const std::shared_ptr<RobotPartInstance> part = robot.get_part(track.partName);
    FunctionContext_s context;
    context.sprite = part ? part->sprite.get() : nullptr;
    context.body = game::character.get();
    context.character = game::character.get();
    level_links::get().execute(*command->function, context);
}

}  // namespace

void RobotInstance::update_animation(int32_t step, bool runFunctions)
{
    if (!jointArray.is_null())
        for (const std::shared_ptr<RobotJointInstance>& joint : jointArray)
            if (joint) joint->update();
    const std::shared_ptr<RobotData> data = Data();
    if (!data || data->animationArray.is_null() || data->animationArray.Length() == 0 || isBroken) return;
    const std::shared_ptr<RobotAnimation> animation = Animation();
    if (!animation) return;
    frame += step;
    if (frame > animation->duration - 1) frame = isLooping ? 0 : animation->duration - 1;
    if (!animation->partAnimArray.is_null())
        for (const std::shared_ptr<RobotAnimation::PartAnimation>& track : animation->partAnimArray) {
            if (!track || track->keyframeArray.is_null() || track->keyframeArray.Length() == 0) continue;
            FixVec3 offset;
            if (track->get_position(frame, offset))
                if (const std::shared_ptr<RobotPartInstance> part = get_part(track->partName))
                    part->sprite->position = position + offset;
            for (const std::shared_ptr<Keyframe>& key : track->keyframeArray)
                if (key && key->Time() == frame) run_key(*this, *track, *key, runFunctions);
        }
    place_joints();
    seat_main_driver();
}

void RobotInstance::place_joints()
{
    const std::shared_ptr<RobotData> data = Data();
    if (!data || jointArray.is_null()) return;
    int32_t u = 0;
    for (const std::shared_ptr<RobotData::RobotJointData>& chain : data->jointArray) {
        if (!chain) continue;
        const std::shared_ptr<RobotPartInstance> startPart = get_part(chain->startPartName);
        const std::shared_ptr<RobotPartInstance> endPart = get_part(chain->endPartName);
        // A chain without its start part hangs from the origin, as one without its end part ends there.
        if (!startPart)
            report_data_fault(missingChainStart,
                              "Robot joint start part not found: " + std::string(chain->startPartName.view_or_empty()));
        const FixVec3 s = (startPart ? startPart->Position() : FixVec3()) + chain->startOffset;
        const FixVec3 e = (endPart ? endPart->Position() : FixVec3()) + chain->endOffset;
        const bool flip = s.x < e.x;
        if (startPart) startPart->sprite->flipX = flip;
        const int32_t n = joint_count(*chain);
        for (int32_t i = 0; i < n && u < jointArray.Length(); ++i, ++u) {
            const std::shared_ptr<RobotJointInstance>& joint = jointArray[u];
            if (!joint || !joint->sprite) continue;
            const Fix t = joint_cursor(i, n);
            FixVec3 at = s + (e - s) * t;
            at.y = at.y + chain->curvature * math::sin_radians(twoPi * t);
            joint->sprite->position = at;
            joint->sprite->flipX = flip;
        }
    }
}

void RobotInstance::seat_main_driver()
{
    const std::shared_ptr<Character> main = driver(0);
    if (!main || driverSwapTimer != 0 || main->life <= Fix()) return;
    // Without a seat the driver stays where it is.
    const std::shared_ptr<RobotPartInstance> seat = seat_part();
    if (!seat) return;
    FixVec3 target = seat->Position() + Data()->seatPosition;
    const Vec3 shake = seat->HitFreezeOffset();
    target.x = target.x + Fix(float_math::truncate_to_int32(shake.x * 65536.0f));
    target.y = target.y + Fix(float_math::truncate_to_int32(shake.y * 65536.0f));
    main->sprite->position = target;
}

// The decorator nodes: cooldown, attack token, command-language condition,
// target placement and AI phase.
#include "core/fix_math.h"
#include "core/utils_checks.h"
#include "gameplay/characters/bt_composite_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"

namespace {

using Result = BtNodeInstance::ResultEnum;

// Whether the target walks toward the AI's facing side.
bool target_advancing(const Character& target, Fix ownFacing)
{
    // The comparison relies on the facing being 1 or -1: for an AI facing 1, a target speed of -3
    // has the sign -1 and counts as advancing. The stick covers a walking target whose speed does
    // not show it.
    if (math::sign(target.speed.x) == -ownFacing) return true;
    return target.state_is(CharacterStateKind::StandWalk) && target.controller &&
           target.controller->digitalStickDirection.x == -ownFacing;
}

}  // namespace

// --- Cooldown ---

void BtCooldownDecoratorInstance::permanent_init(const BtNodeData& data)
{
    // The cooldown starts here and not in internal_reset, so resetting the node does not shorten
    // or restart it.
    if (const auto* own = dynamic_cast<const BtCooldownDecorator*>(&data)) timer = own->initialCooldownDuration;
}

void BtCooldownDecoratorInstance::permanent_update(const BtNodeData& /*data*/)
{
    // internal_update does no counting down of its own; the cooldown passes through the calls made
    // here.
    if (timer > 0) --timer;
}

void BtCooldownDecoratorInstance::internal_reset(const BtCooldownDecorator& /*data*/) { isUpdatingChild = false; }

BtNodeInstance::ResultEnum BtCooldownDecoratorInstance::internal_update(const BtCooldownDecorator& data)
{
    // The cooldown is tested on entry only. Without this flag, the timer set just below would fail
    // the child on its second update.
    if (!isUpdatingChild) {
        if (timer > 0) return Result::failed;
        isUpdatingChild = true;
        if (!data.setTimerOnSuccess) timer = data.cooldownDuration;
    }
    const Result result = decorator_update_child(data);
    if (data.setTimerOnSuccess && result == Result::succeeded) timer = data.cooldownDuration;
    else if (timer > 0 && !data.updateTimerWhenChildRunning) ++timer;
    return result;
}

// --- Attack token ---

void BtTokenDecoratorInstance::internal_reset(const BtTokenDecorator& /*data*/) {}

BtNodeInstance::ResultEnum BtTokenDecoratorInstance::internal_update(const BtTokenDecorator& data)
{
    ::Character* target = TargetCharacter();
    AiCharacterController& controller = Controller();
    if (!target || controller.noAttackTimer > 0 || !target->basic_check_can_be_attacked_by_ai(Character()))
        return Result::failed;
    // These cases bypass the tokens altogether: none is tested and none is taken.
    if (Is3pOr4pExceptions() || DifficultySettings().alwaysPassTokenDecorator) return decorator_update_child(data);
    // A token already taken on the target lets this AI through only if its own list holds it;
    // otherwise another holder has it and the branch fails. `keep` is raised again on each such
    // pass.
    if (target->get_token(data.token)) {
        for (int32_t i = 0; i < controller.tokenList.Count(); ++i)
            if (AiToken_s& held = controller.tokenList[i]; held.token == data.token) {
                held.keep = true;
                return decorator_update_child(data);
            }
        return Result::failed;
    }
    // Both records are needed: the mark on the target turns the other AIs away, and the entry in
    // the list lets this one through on its next update.
    target->set_token(data.token, true);
    controller.tokenList.Add(AiToken_s{data.token, PhysicalObjectRef_s<::Character>(target->uid), true});
    return decorator_update_child(data);
}

// --- Command-language condition ---

void BtFunctionDecoratorInstance::internal_reset(const BtFunctionDecorator& /*data*/) { conditionValid = false; }

BtNodeInstance::ResultEnum BtFunctionDecoratorInstance::internal_update(const BtFunctionDecorator& data)
{
    // Without checkContinuously, one pass is remembered until the reset, so the condition can turn
    // false later without stopping the child.
    if (data.checkContinuously || !conditionValid) {
        if (!data.function) return Result::failed;
        ::Character& c = Character();
        FunctionContext_s context(c.sprite.get());
        data.function->execute(context);
        // Only a negative result fails; any other lets the child run.
        if (context.result == FunctionResultEnum::negative) return Result::failed;
        conditionValid = true;
    }
    return decorator_update_child(data);
}

// --- Target placement ---

void BtCheckTargetInstance::internal_reset(const BtCheckTargetDecorator& /*data*/) { conditionValid = false; }

BtNodeInstance::ResultEnum BtCheckTargetInstance::internal_update(const BtCheckTargetDecorator& data)
{
    ::Character* target = TargetCharacter();
    // Comes before the remembered result, so losing the target fails the branch even after the
    // condition has passed.
    if (!target) return Result::failed;
    if (!data.checkContinuously && conditionValid) return decorator_update_child(data);
    const ::Character& c = Character();
    // Two half depths make one line. With a half depth of 0.25 the limit is 0.5, and a target
    // exactly 0.5 away in depth satisfies both the same-line and the other-line tests. The X tests
    // are strict, so a distance equal to refXDistance is neither far nor close.
    const Fix line = Fix::from_int(2) * game::Config().defaultCharacterHurtBoxHalfDepth;
    const Fix dz = math::abs(target->Z() - c.Z());
    const Fix dx = math::abs(target->X() - c.X());
    const bool sameLine = dz <= line;
    const bool otherLine = dz >= line;
    const Fix facing = c.get_Direction();
    using Type = BtCheckTargetDecorator::TypeEnum;
    bool passed = false;
    switch (data.type) {
    case Type::back: passed = target->get_Direction() == facing; break;
    case Type::advancingOnSameLine: passed = sameLine && target_advancing(*target, facing); break;
    case Type::advancingOnOtherLine: passed = otherLine && target_advancing(*target, facing); break;
    case Type::sameLineFar: passed = sameLine && dx > data.refXDistance; break;
    case Type::sameLineClose: passed = sameLine && dx < data.refXDistance; break;
    case Type::otherLineFar: passed = otherLine && dx > data.refXDistance; break;
    case Type::otherLineClose: passed = otherLine && dx < data.refXDistance; break;
    }
    if (!passed) return Result::failed;
    conditionValid = true;
    return decorator_update_child(data);
}

// --- AI phase ---

void BtCheckPhaseInstance::internal_reset(const BtCheckPhase& /*data*/) {}

BtNodeInstance::ResultEnum BtCheckPhaseInstance::internal_update(const BtCheckPhase& data)
{
    // Compared on each update with nothing remembered, so a change of phase stops the child from
    // being updated even halfway through.
    if (!utils::compare(Controller().phase, data.phaseId, data.comparison, false)) return Result::failed;
    return decorator_update_child(data);
}

// Dash: the forward dash and the back dash on the floor (the controller's
// Dash gives the side in x and the depth in y). A definition naming a dash
// move starts that move instead; a name it lacks is a data error and the
// plain dash plays.
#include "gameplay/characters/character_state.h"

#include "core/obsolete_gameplay_globals.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/move_rules.h"

#include <string>

namespace {

using K = CharacterStateKind;
using A = AnimationEnum;
using Mode = AnimatedSprite::AnimationMode;

constexpr int32_t backDashInvincibleFrames = 15;

// The move a dash name asks for; none without a name, none and a data error for a missing one.
std::shared_ptr<CharacterData::Move> dash_move(const Character& c, const CharacterData& data, const String& name)
{
    if (String::IsNullOrEmpty(name)) return nullptr;
    std::shared_ptr<CharacterData::Move> move = data.get_move(name);
    if (!move)
        utils::data_error(std::string(c.dataRef.Path().view_or_empty()),
                          "No dash move named " + std::string(name.view_or_empty()));
    return move;
}

Fix through_single(Fix value) { return Fix::from_float(value.obsolete_float()); }

}  // namespace

void Dash::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    const CharacterController& controller = *c.controller;
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.currentMoveId = -1;
    const bool forwardDash = c.get_Direction() == controller.Dash.x;
    const float facing = move_rules::sprite_facing(c);
    if (forwardDash) {
        if (const auto move = data ? dash_move(c, *data, data->forwardDashMoveName) : nullptr) {
            start_move(move, nullptr, true);
            return;
        }
        move_rules::show_command(MoveConditionEnum::forwardDash, MoveCommandEnum::none, facing, RawButtonEnum::none);
        move_rules::set_standard_animation(sprite, A::Dash, Mode::OneShot, true, data ? data->DashFrameLength : 2.0f);
        const float speed = data ? data->DashSpeed : 0.1f;
        c.speed = FixVec3(Fix::from_float(facing * speed), Fix(), through_single(c.speed.z));
        return;
    }
    if (const auto move = data ? dash_move(c, *data, data->backDashMoveName) : nullptr) {
        start_move(move, nullptr, false, true);
        return;
    }
    move_rules::show_command(MoveConditionEnum::backDash, MoveCommandEnum::none, facing, RawButtonEnum::none);
    move_rules::set_standard_animation(sprite, A::BackDashBegin, Mode::OneShot, true, 1.0f);
    zSpeed = c.speed.z;
    if (controller.digitalStickDirection.y != Fix())
        zSpeed = -obsolete_gameplay_globals::PlaneShiftSpeed * controller.digitalStickDirection.y;
    c.speed.z = Fix();
    c.set_Stamina(c.stamina - obsolete_gameplay_globals::BackDashStaminaCost);
    c.invincibleTimer = backDashInvincibleFrames;
}

void Dash::Update()
{
    Character& c = get_Character();
    AnimatedSprite& sprite = *c.sprite;
    c.update_animation(true);
    // The back dash glides without friction.
    if (!move_rules::anim_is(sprite, A::BackDash)) apply_ground_friction_and_more();
    apply_xy_speed();
    if (!sprite.finished) return;
    if (move_rules::anim_is(sprite, A::BackDashBegin)) {
        const std::shared_ptr<CharacterData>& data = c.Data();
        move_rules::set_standard_animation(sprite, A::BackDash, Mode::OneShot, true, 2.0f);
        c.speed = FixVec3(-c.get_Direction() * (data ? data->BackDashSpeed : Fix(0x1999)), Fix(), zSpeed);
        return;
    }
    ChangeState(K::StandWalk);
}

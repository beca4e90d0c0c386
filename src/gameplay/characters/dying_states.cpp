// Dying: the standing death of a controllable character out of life (it
// falls as an AirHit), the obsolete StandDie a restored game may hold, and
// Disapear, which blinks the body out and removes it on its 31st update.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"

namespace {

using K = CharacterStateKind;

}  // namespace

void CharacterState::do_stand_die()
{
    Character& c = get_Character();
    const FixVec2 push = game::Config().standDieSpeed;
    c.speed.x = -push.x * c.get_Direction();
    c.speed.y = push.y;
    ChangeState(K::AirHit);
}

void StandDie::BeginState(CharacterStateKind /*previous*/, ChangeStateMessageEnum /*message*/)
{
    AnimatedSprite& sprite = get_Sprite();
    sprite.PlayAnimation(AnimationEnum::Die, AnimatedSprite::AnimationMode::OneShot, sprite.obsoleteFrameDuration, true);
}

void StandDie::Update()
{
    Character& c = get_Character();
    apply_ground_friction_and_more();
    apply_xy_speed();
    c.update_animation(true);
    if (c.sprite->finished) ChangeState(c.SleepOnGroundInsteadOfDying() ? K::OnGround : K::Disapear);
}

void StandDie::UpdateHitBox()
{
    CharacterState::UpdateHitBox();
    Character& c = get_Character();
    c.hurtBoxHeight = c.MainHurtBoxHeight() * (Fix::from_int(1) - c.sprite->Ratio());
}

void Disapear::Update()
{
    Character& c = get_Character();
    apply_ground_friction_and_more();
    apply_xy_speed();
    ++timer;
    c.sprite->isBlinking = true;
    if (timer > 30) PhysicalObjectBase::contextIsDestroyed = true;
}

void Disapear::UpdateHitBox()
{
    Character& c = get_Character();
    c.hurtBoxLeft = c.hurtBoxRight = Fix();
    c.hurtBoxHeight = Fix::from_int(-1);
    c.hurtBoxOffsetY = Fix();
}

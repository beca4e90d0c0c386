// The state machine's switch, its factory, the accessors of the acting
// character and the per-thread hit context.
#include "gameplay/characters/character_state.h"

#include "core/block_pool.h"
#include "core/exceptions.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

thread_local List<CharacterState::RatedAnimation_s> CharacterState::tempAnimList =
    List<CharacterState::RatedAnimation_s>::make();
thread_local std::shared_ptr<CharacterData::Hit> CharacterState::contextHitData;
thread_local bool CharacterState::contextBodyHit = false;
thread_local PhysicalObjectBase* CharacterState::contextSource = nullptr;
thread_local Vec3 CharacterState::contextImpactPos;
thread_local int32_t CharacterState::contextDirection = 0;
thread_local int32_t CharacterState::contextSourceTeamId = -1;
thread_local int32_t CharacterState::contextSourcePlayerId = -1;
thread_local bool CharacterState::contextTouchGroundHit = false;
thread_local bool CharacterState::contextWallBounceHit = false;
thread_local bool CharacterState::contextBackwardMoveShouldTurnCharacter = false;

std::shared_ptr<CharacterState> CharacterState::ChangeState(CharacterStateKind next, ChangeStateMessageEnum message)
{
    EndState(next, message);
    std::shared_ptr<CharacterState> fresh = create(next);
    Character& character = get_Character();
    // Keeps this object alive through the rest of the change, even once the character lets it go.
    const std::shared_ptr<CharacterState> self = character.state;
    character.state = fresh;
    if (fresh) fresh->BeginState(kind(), message);
    return fresh;
}

std::shared_ptr<CharacterState> CharacterState::create(CharacterStateKind kind)
{
    using K = CharacterStateKind;
    switch (kind) {
    case K::StandWalk: return block_pool::make_shared<::StandWalk>();
    case K::Crouch: return block_pool::make_shared<::Crouch>();
    case K::Jump: return block_pool::make_shared<::Jump>();
    case K::Dash: return block_pool::make_shared<::Dash>();
    case K::StandMove: return block_pool::make_shared<::StandMove>();
    case K::CrouchMove: return block_pool::make_shared<::CrouchMove>();
    case K::AirMove: return block_pool::make_shared<::AirMove>();
    case K::StandGuard: return block_pool::make_shared<::StandGuard>();
    case K::CrouchGuard: return block_pool::make_shared<::CrouchGuard>();
    case K::GroundHitState: return block_pool::make_shared<::GroundHitState>();
    case K::StandHit: return block_pool::make_shared<::StandHit>();
    case K::CrouchHit: return block_pool::make_shared<::CrouchHit>();
    case K::StandGuardHit: return block_pool::make_shared<::StandGuardHit>();
    case K::CrouchGuardHit: return block_pool::make_shared<::CrouchGuardHit>();
    case K::AirHit: return block_pool::make_shared<::AirHit>();
    case K::AirLightHit: return block_pool::make_shared<::AirLightHit>();
    case K::OnGround: return block_pool::make_shared<::OnGround>();
    case K::StandDie: return block_pool::make_shared<::StandDie>();
    case K::Disapear: return block_pool::make_shared<::Disapear>();
    case K::none: break;
    }
    return nullptr;
}

Character& CharacterState::get_Character()
{
    if (!game::character) throw InvalidOperationException("No acting character");
    return *game::character;
}

AnimatedSprite& CharacterState::get_Sprite() { return *get_Character().sprite; }

std::shared_ptr<CharacterData> CharacterState::get_Data() { return get_Character().Data(); }

CharacterController& CharacterState::get_Controller() { return *get_Character().controller; }

std::shared_ptr<CharacterData::Move> CharacterState::get_CurrentMoveData() { return get_Character().CurrentMoveData(); }

void CharacterState::set_CurrentMoveData(const std::shared_ptr<CharacterData::Move>& move)
{
    get_Character().currentMoveId = move ? move->_index : -1;
}

void CharacterState::UpdateHitBox()
{
    Character& character = get_Character();
    const std::shared_ptr<CharacterData> data = character.Data();
    character.hurtBoxHeight = data ? data->RawHurtBoxHeight() : Fix();
    character.hurtBoxOffsetY = Fix();
    character.hurtBoxLeft = character.hurtBoxRight = character.MainHurtBoxHalfWidth();
}

bool CharacterState::anim_is_walk() { return is_walk_animation(get_Sprite().AnimationName()); }

bool CharacterState::is_walk_animation(const String& name) { return name.view_or_empty().starts_with("Walk"); }

// The state machine's switch, its factory, the accessors of the acting
// character and the per-thread hit context.
#include "gameplay/characters/character_state.h"

#include "core/block_pool.h"
#include "core/exceptions.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

#include <type_traits>

// Each thread builds its own list the first time it uses it.
thread_local List<CharacterState::RatedAnimation_s> CharacterState::tempAnimList =
    List<CharacterState::RatedAnimation_s>::make();
thread_local std::shared_ptr<CharacterData::Hit> CharacterState::contextHitData;
thread_local bool CharacterState::contextBodyHit = false;
// A plain pointer that does not keep the source alive, unlike the shared hit data above.
thread_local PhysicalObjectBase* CharacterState::contextSource = nullptr;
thread_local Vec3 CharacterState::contextImpactPos;
thread_local int32_t CharacterState::contextDirection = 0;
thread_local int32_t CharacterState::contextSourceTeamId = -1;
// -1 means no player, which is what ContextSourceIsPlayerLinked tests against.
thread_local int32_t CharacterState::contextSourcePlayerId = -1;
thread_local bool CharacterState::contextTouchGroundHit = false;
thread_local bool CharacterState::contextWallBounceHit = false;
thread_local bool CharacterState::contextBackwardMoveShouldTurnCharacter = false;

// The old state ends while it is still the character's state, and the new one is stored before it
// begins, so code run by BeginState already sees it as current. If BeginState changes state again,
// the object returned here is no longer the character's current one.
std::shared_ptr<CharacterState> CharacterState::ChangeState(CharacterStateKind next, ChangeStateMessageEnum message)
{
    EndState(next, message);
    Character& character = get_Character();
    // Taken before the old object is given back, so a change to the same kind, such as StandMove
    // to StandMove, works with two separate objects.
    std::shared_ptr<CharacterState> fresh = character._spareStates.take(next);
    // Keeps this object alive through the rest of the change, even once the character lets it go.
    const std::shared_ptr<CharacterState> self = character.state;
    character.state = fresh;
    // A null state is stored but not begun.
    if (fresh) fresh->BeginState(kind(), message);
    // Comes last because BeginState may take spares itself, and this object, whose method is still
    // running, must not be handed out and reset before then.
    character._spareStates.give_back(self);
    return fresh;
}

namespace {

// Calls `f` with a null pointer of the class of `kind`; for `none` gives
// what `f` gives, value-initialised.
template <class F>
auto with_state_class(CharacterStateKind kind, F&& f)
{
    using K = CharacterStateKind;
    // The null pointers only carry a type and are not dereferenced by the callers below. A new
    // kind needs its case here, or it is treated like `none`.
    switch (kind) {
    case K::StandWalk: return f(static_cast<::StandWalk*>(nullptr));
    case K::Crouch: return f(static_cast<::Crouch*>(nullptr));
    case K::Jump: return f(static_cast<::Jump*>(nullptr));
    case K::Dash: return f(static_cast<::Dash*>(nullptr));
    case K::StandMove: return f(static_cast<::StandMove*>(nullptr));
    case K::CrouchMove: return f(static_cast<::CrouchMove*>(nullptr));
    case K::AirMove: return f(static_cast<::AirMove*>(nullptr));
    case K::StandGuard: return f(static_cast<::StandGuard*>(nullptr));
    case K::CrouchGuard: return f(static_cast<::CrouchGuard*>(nullptr));
    case K::GroundHitState: return f(static_cast<::GroundHitState*>(nullptr));
    case K::StandHit: return f(static_cast<::StandHit*>(nullptr));
    case K::CrouchHit: return f(static_cast<::CrouchHit*>(nullptr));
    case K::StandGuardHit: return f(static_cast<::StandGuardHit*>(nullptr));
    case K::CrouchGuardHit: return f(static_cast<::CrouchGuardHit*>(nullptr));
    case K::AirHit: return f(static_cast<::AirHit*>(nullptr));
    case K::AirLightHit: return f(static_cast<::AirLightHit*>(nullptr));
    case K::OnGround: return f(static_cast<::OnGround*>(nullptr));
    case K::StandDie: return f(static_cast<::StandDie*>(nullptr));
    case K::Disapear: return f(static_cast<::Disapear*>(nullptr));
    case K::none: break;
    }
    // For create this is a null pointer, for reset_to_defaults an ignored 0.
    return decltype(f(static_cast<::StandWalk*>(nullptr)))();
}

}  // namespace

std::shared_ptr<CharacterState> CharacterState::create(CharacterStateKind kind)
{
    // The return type is spelled out because each case would otherwise yield a pointer to a
    // different class, and with_state_class needs a single return type.
    return with_state_class(kind, [](auto* tag) -> std::shared_ptr<CharacterState> {
        return block_pool::make_shared<std::remove_pointer_t<decltype(tag)>>();
    });
}

void CharacterState::reset_to_defaults(CharacterState& state)
{
    with_state_class(state.kind(), [&state](auto* tag) {
        using Class = std::remove_pointer_t<decltype(tag)>;
        // The cast relies on kind() naming the exact class. Assigning through that class resets
        // its own fields too, which an assignment through the base would leave as they were.
        static_cast<Class&>(state) = Class();
        return 0;
    });
}

// The other accessors go through here, so they also throw when no acting character is set; a
// caller sets one first, as force_move does with ActingCharacterScope.
Character& CharacterState::get_Character()
{
    Character* acting = game::acting_character();
    if (!acting) throw InvalidOperationException("No acting character");
    return *acting;
}

AnimatedSprite& CharacterState::get_Sprite() { return *get_Character().sprite; }

std::shared_ptr<CharacterData> CharacterState::get_Data() { return get_Character().Data(); }

CharacterController& CharacterState::get_Controller() { return *get_Character().controller; }

std::shared_ptr<CharacterData::Move> CharacterState::get_CurrentMoveData() { return get_Character().CurrentMoveData(); }

// Only the index is kept, so the move has to come from the acting character's own definition to be
// found again by get_CurrentMoveData.
void CharacterState::set_CurrentMoveData(const std::shared_ptr<CharacterData::Move>& move)
{
    get_Character().currentMoveId = move ? move->_index : -1;
}

// Writes height, offset and both sides together, so a box shaped by an earlier state does not
// linger in them. Without a definition the height is 0.
void CharacterState::UpdateHitBox()
{
    Character& character = get_Character();
    const std::shared_ptr<CharacterData>& data = character.Data();
    character.hurtBoxHeight = data ? data->RawHurtBoxHeight() : Fix();
    character.hurtBoxOffsetY = Fix();
    // Equal sides make the box symmetric, whichever way the character faces.
    character.hurtBoxLeft = character.hurtBoxRight = character.MainHurtBoxHalfWidth();
}

bool CharacterState::anim_is_walk() { return is_walk_animation(get_Sprite().AnimationName()); }

// "Walk" and "WalkBack" pass; "RunWalk", "walk" and an empty name do not.
bool CharacterState::is_walk_animation(const String& name) { return name.view_or_empty().starts_with("Walk"); }

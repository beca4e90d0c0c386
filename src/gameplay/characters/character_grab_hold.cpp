// Taking hold and letting go: a grab's placement of the pair (the target
// cast against the world so a wall stops it), the held list's bookkeeping,
// the release, the grab source kept by the held character's StandHit state,
// and how long an AI waits before it breaks free.
#include "gameplay/characters/character.h"

#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character_state.h"
#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/game_view_links.h"
#include "schema/gameplay_config_data.h"

namespace {

using K = CharacterStateKind;

// Made once: a text made from a literal allocates.
const String grabbedName("Grabbed");

// The precision of the background pass's casts.
constexpr int32_t castExtraPasses = 256;

}  // namespace

void Character::do_grab(Character& target, const std::shared_ptr<CharacterData::Move>& move, bool inAir, bool toGround,
                        bool onlyTarget, bool bringDown, bool resetSpeeds)
{
    if (resetSpeeds) speed.x = Fix();
    speed.z = Fix();
    target.speed.x = Fix();
    target.speed.z = Fix();
    {
        const ActingCharacterScope acting(target);
        if (target.controller) target.controller->on_receive_hit(*this);
        target.drop_weapon(false);
    }
    {
        const ActingCharacterScope acting(*this);
        grabbedCharacterUidList.Add(target.uid);
        if (move && state) state->start_move(move, nullptr, false, false, bringDown || !inAir);
    }
    const int32_t n = grabbedCharacterUidList.IndexOf(target.uid);
    if (resetSpeeds) speed.y = Fix();
    if (toGround) target.sprite->position.y = Fix();

    target.sprite->set_AnimationName(grabbedName);
    target.hitStunTimer = -1;
    {
        const ActingCharacterScope acting(target);
        const int32_t accumulated = target.AccumulatedHitStunTime();
        const std::shared_ptr<CharacterState> held = target.state ? target.state->ChangeState(K::StandHit) : nullptr;
        if (auto* standHit = dynamic_cast<StandHit*>(held.get())) standHit->accumulatedHitStunTime = accumulated;
        target.set_GrabSource(this);
    }

    const FixVec2 offset = sprite->get_grab_offset(n);
    const Fix zOffset = sprite->get_grab_z_offset(n);
    const Fix direction = get_Direction();
    const FixVec2 before = target.LevelSpacePosition();
    if (onlyTarget) {
        target.set_Position(FixVec3(X() + offset.x * direction, target.Y(), Z() + zOffset));
    } else {
        const Fix two = Fix::from_int(2);
        const Fix meanX = (X() + target.X()) / two;
        const Fix meanZ = (Z() + target.Z()) / two;
        const Fix half = offset.x * direction / two;
        set_Position(FixVec3(meanX - half, Y(), meanZ));
        target.set_Position(FixVec3(meanX + half, target.Y(), meanZ + zOffset));
    }
    FixVec2 stopped = before;
    if (game::ellipse_cast_precise_with_sliding(stopped, target.CollisionEllipseRadius(), target.LevelSpacePosition(),
                                                List<ContactPoint_s>(), target.get_IgnoreDynamicWalls(), false, &target,
                                                false, false, castExtraPasses, false)) {
        // The target stays where it was put (the hold places it again each
        // frame); the grabber steps back from where the wall stopped it.
        set_Position(FixVec3(stopped.x - offset.x * direction, Y(), -stopped.y - zOffset));
    }
    if (inAir && bringDown) sprite->position.y = target.Y() - offset.y;
    // A grab taken in a frame (a reversal from the ground) places the pair.
    game::report_character_moved(*this);
    game::report_character_moved(target);

    game::state->record_move(*this, TrainingMoveEnum::grab);
    // The HUD's life event of a grab: no change, the enum's zero kind.
    if (game::has_view()) game_view_links::get().onObjectLifeChange(target, Fix(), UiEventTypeEnum{}, this);
}

void Character::clean_grabbed_character_list()
{
    for (int32_t i = grabbedCharacterUidList.Count() - 1; i >= 0; --i) {
        const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabbedCharacterUidList[i]));
        if (!held || !held->state_is(K::StandHit)) grabbedCharacterUidList.RemoveAt(i);
    }
}

void Character::ungrab()
{
    const int32_t stun = game::Config().vaultJumpStunDuration;
    for (int32_t i = 0; i < grabbedCharacterUidList.Count(); ++i) {
        // A uid from a game dump may name a removed object or a non-character.
        const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabbedCharacterUidList[i]));
        if (!held) continue;
        if (held->state_is(K::StandHit)) held->set_GrabSource(nullptr);
        held->hitStunTimer = stun;
    }
    grabbedCharacterUidList.Clear();
}

void Character::set_GrabSource(const Character* grabber)
{
    auto* held = dynamic_cast<StandHit*>(state.get());
    if (held) held->grabSourceUid = grabber ? grabber->uid : 0;
}

int32_t Character::AiGrabBreakTime() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return 0;
    // A player's character has no phase (PhaseId 0), whose value is 0.
    const int32_t phase = data->get_phase(PhaseId()).aiGrabBreakTime;
    int32_t time = phase != 0 ? phase : data->aiGrabBreakTime;
    if (const std::shared_ptr<Character> grabber = GrabSource())
        if (const std::shared_ptr<CharacterData> grabberData = grabber->Data()) time += grabberData->extraGrabBreakTime;
    return time;
}

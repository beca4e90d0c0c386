// An activable's frame: its state machine's timed steps, the pressure
// plate, the deactivation timer and the bonus icon; and what may hit it.
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/object_definition.h"

#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"

using State = ActivableInstance::StateEnum;

namespace {

// Animation names, not states: a bare idle is this String, while the state is written State::idle.
const String idle("idle");
const String activated("activated");
const String destroying("destroying");
const String destroyingFromActivation("destroyingFromActivation");
// get_CollisionZone returns a reference, so its empty answer must be an object that outlives the
// call.
const Zone_s noZone;

}  // namespace

bool ActivableInstance::play_if_present(const String& name, bool loop)
{
    // Checked first, so a missing animation leaves the current one untouched and the caller can
    // pick a fallback.
    if (!sprite->has_animation(name)) return false;
    sprite->play_animation_scaled(Fix::from_int(-1), name, -1,
                                  loop ? AnimatedSprite::AnimationMode::Loop : AnimatedSprite::AnimationMode::OneShot, true,
                                  true, Fix());
    return true;
}

bool ActivableInstance::ActivateWithPickupButton() const
{
    const std::shared_ptr<ActivableData> data = Data();
    return data && data->activationType == ActivationTypeEnum::pressPickupButton;
}

bool ActivableInstance::IsSpawningOrDestroying() const
{
    return state == State::spawning || state == State::destroying || state == State::destroyingFromActivation;
}

std::shared_ptr<LevelObject::ActivableSpawner> ActivableInstance::Spawner() const
{
    const std::shared_ptr<LevelData> level = game::LevelData();
    if (spawnerId < 0 || !level || spawnerId >= utils::get_count(level->_activableSpawnerArray)) return nullptr;
    return level->_activableSpawnerArray[spawnerId];
}

FixBoundingBox3d_s ActivableInstance::get_HurtBox()
{
    const ActivableData* data = object_definition::of(dataRef);
    if (!data || data->activationType != ActivationTypeEnum::hit) return FixBoundingBox3d_s::invalidInfinite;
    return get_hurt_box(data->overrideHalfDepth);
}

const Zone_s& ActivableInstance::get_CollisionZone() const
{
    const ActivableData* data = object_definition::of(const_cast<AssetRef_s<ActivableData>&>(dataRef));
    // The asset outlives the frame that reads its zone.
    return data ? data->collisionZone : noZone;
}

bool ActivableInstance::can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& /*hit*/, int32_t /*team*/)
{
    // A playerId of -1 means no player is behind the blow, so it cannot switch anything. The hit's
    // own data and the team play no part.
    if (!attacker || attacker->playerId == -1) return false;
    const ActivableData* data = object_definition::of(dataRef);
    return data && data->activationType == ActivationTypeEnum::hit;
}

void ActivableInstance::receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& /*hit*/,
                                    Vec3 /*position*/)
{
    // With the next test, this leaves idle and deactivate as the only states in which a hit
    // switches it on. A hit during the deactivate animation therefore counts.
    if (game::is_in_survival_no_interaction_mode(true, true) || IsSpawningOrDestroying()) return;
    // A second hit while on neither restarts the timer nor plays anything.
    if (state == State::activate || state == State::activated) return;
    // The shared pointer keeps the character alive through on_activate, which also accepts none.
    const std::shared_ptr<Character> character =
        attacker ? game::get_character_by_player_id(attacker->playerId) : nullptr;
    on_activate(character.get());
}

void ActivableInstance::destroy()
{
    // A repeated call would restart the animation and delay the removal.
    if (state == State::destroying || state == State::destroyingFromActivation) return;
    // Only the state changes here. update_state removes the object in a later step, once the
    // animation ends, or straight away if the sprite has none of that name.
    state = State::destroying;
    play_if_present(destroying, false);
}

void ActivableInstance::update()
{
    // The animation advances first, because update_state reads sprite->finished to decide its
    // transitions.
    update_animation(true);
    // An object that asked to leave must not be pressed, count down or touch its icon any more.
    if (!update_state()) return;
    // The survival mode without interaction also holds the deactivation timer, which resumes from
    // the same value. The icon below keeps moving.
    if (!IsSpawningOrDestroying() && !game::is_in_survival_no_interaction_mode(true, true)) {
        press_plate();
        count_down_deactivation();
    }
    update_icon();
}

bool ActivableInstance::update_state()
{
    switch (state) {
    case State::spawning:
        // The timer drops before the test: 3 becomes idle on the third update, while 1, 0 and
        // negative values do so on the first.
        if (--spawnTimer <= 0) {
            state = State::idle;
            play_if_present(idle, true);
        }
        break;
    case State::activate:
        // The state moves on even when the sprite has no "activated" animation. The finished one
        // then simply stays.
        if (sprite->finished) {
            state = State::activated;
            play_if_present(activated, true);
        }
        break;
    case State::deactivate:
        if (sprite->finished) {
            state = State::idle;
            play_if_present(idle, true);
        }
        break;
    case State::destroying:
        // Without the animation there is no end to wait for, as the sprite may still be looping
        // another one, so the object leaves at once.
        if (!sprite->has_animation(destroying) || sprite->finished) {
            contextIsDestroyed = true;
            return false;
        }
        break;
    case State::destroyingFromActivation:
        // Either animation is enough to wait for. The object leaves without waiting only when the
        // sprite has neither.
        if ((!sprite->has_animation(destroyingFromActivation) && !sprite->has_animation(destroying)) || sprite->finished) {
            contextIsDestroyed = true;
            return false;
        }
        break;
    // Nothing timed happens here: idle ends through an activation or destroy, activated through
    // the countdown or destroy.
    case State::idle:
    case State::activated: break;
    }
    return true;
}

void ActivableInstance::press_plate()
{
    const std::shared_ptr<ActivableData> data = Data();
    if (!data || data->activationType != ActivationTypeEnum::pressurePlate) return;
    // Taken once before the walk, since it depends on the plate and not on who stands on it.
    const FixBoundingBox2d_s box = get_LevelSpaceActivationBox();
    // Standing only: a jump over the plate does not press it.
    for (auto walk = game::PlayerCharacters().GetEnumerator(); walk.MoveNext();) {
        const std::shared_ptr<Character> character = walk.Current();
        if (character->Y() == Fix() && box.is_point_inside(character->LevelSpacePosition())) on_activate(character.get());
    }
}

void ActivableInstance::count_down_deactivation()
{
    // A timer of zero or below never runs out, so such an activable stays on. Counting covers the
    // activate animation too, so a short timer can switch it off before it reaches activated.
    if ((state != State::activate && state != State::activated) || deactivateTimer <= 0) return;
    if (--deactivateTimer > 0) return;
    // Back to the value for no countdown, so that nothing runs until a timer is set again.
    deactivateTimer = -1;
    static const String deactivate("deactivate");
    // With the animation, update_state waits for its end before going idle. Without it the
    // deactivate state would have no end of its own to wait for, so idle comes directly.
    if (play_if_present(deactivate, false)) {
        state = State::deactivate;
    } else {
        state = State::idle;
        play_if_present(idle, true);
    }
}

void ActivableInstance::update_icon()
{
    if (bonusId < 0) return;
    // Made and switched here, never by the drawing, so a drawn run and a
    // headless one keep the same state.
    if (!iconSprite) {
        iconSprite = std::make_shared<AnimatedSprite>(main_::get_Globals()->bonusSprites.Path());
        // Marked finished so that the test just below picks the bonus animation in this same call.
        iconSprite->finished = true;
    }
    if (iconSprite->finished) {
        const SurvivalConfigData* config = survival::bonus_configuration();
        const SurvivalBonus* bonus = config ? survival::find_bonus(*config, bonusId) : nullptr;
        // An unknown bonus id or a missing animation leaves the icon sprite as it is.
        if (bonus && iconSprite->has_animation(bonus->iconAnim))
            iconSprite->play_animation_scaled(Fix::from_int(-1), bonus->iconAnim, -1, AnimatedSprite::AnimationMode::Loop,
                                              true, true, Fix());
    }
    iconSprite->update_animation(false);
}

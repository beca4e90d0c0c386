// StandWalk's pickup button: a level object in front of a player, else the
// nearest pickup within reach (food, stars, score and weapons), else letting
// the held weapon fall; and an enemy dropping a weapon it was not made to hold.
#include "gameplay/characters/character_state.h"

#include "gameplay/characters/character.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/training_move_enum.h"
#include "schema/weapon_data.h"

namespace {

using Mode = AnimatedSprite::AnimationMode;

// Made once: a text made from a literal allocates.
const String pickupName("Pickup");
const String pickupWeaponName("PickupWeapon");

// The pickup input counts under both control options; pressX counts only with the legacy one.
bool pickup_button_pressed(const Character& c, const CharacterController& controller)
{
    return controller.pickup ||
           (game::get_ctrl_option_legacy(c.playerId) && controller.AttackButton == MoveConditionEnum::pressX);
}

// Flips z to match the level space of LevelSpacePosition: a pickup at x 5, z -3 lies at (5, 3).
FixVec2 level_point(const PickupInstance& pickup) { return FixVec2(pickup.position.x, -pickup.position.z); }

bool listed_for_ai(const CharacterData& data, const PickupInstance& pickup)
{
    if (data.aiPickupWeaponArray.is_null()) return false;
    for (const AssetRef_s<PickupData>& weapon : data.aiPickupWeaponArray)
        if (weapon.Path() == pickup.pickupDataRef.Path()) return true;
    return false;
}

// Empty hands, or a held pickup without weapon data, also give true, so a caller about to drop
// something must still check heldPickup.
bool held_weapon_can_be_dropped(const Character& c)
{
    const std::shared_ptr<WeaponData> held = c.heldPickup ? c.heldPickup->get_WeaponData() : nullptr;
    return !held || held->canBeDropped;
}

// Every test must pass. A pickup on the floor skips the height test; one above it must not be
// higher than the top of the main hurt box, so with a top of 80 a pickup at 60 is reachable and
// one at 90 is not.
bool within_reach(Character& c, const CharacterData& data, const PickupInstance& pickup)
{
    const Fix height = pickup.position.y;
    if (height < Fix()) return false;
    if (height > Fix()) {
        const std::shared_ptr<AnimatedSpriteData>& sprite = c.DataSprite();
        if (!sprite || height > sprite->MainHurtBox().max.y) return false;
    }
    const std::shared_ptr<PickupData> definition = pickup.get_PickupData();
    if (!definition) return false;
    if (definition->weapon) {
        // forcePickup overrides a character that cannot pick up weapons, but not the next test: a
        // held weapon that cannot be dropped still blocks it.
        if (!data.canPickupWeapons && !definition->forcePickup) return false;
        if (c.heldPickup && !held_weapon_can_be_dropped(c)) return false;
    }
    // The character's position, a single point, must lie inside the pickup's ground area; the size
    // of its body does not count.
    if (!FixBoundingBox2d_s::new_expand_around(level_point(pickup), definition->groundSize)
             .is_point_inside(c.LevelSpacePosition()))
        return false;
    if (!pickup.CanBeGrabbed()) return false;
    // A computer-controlled character reaches only weapons on its own list, so food, stars and
    // score are left alone.
    if (exact_cast<AiCharacterController>(c.controller.get()) && (!definition->weapon || !listed_for_ai(data, pickup)))
        return false;
    return true;
}

// The nearest pickup within reach; of equally near ones the first in the list.
std::shared_ptr<PickupInstance> nearest_pickup(Character& c, const CharacterData& data, const LevelState& level)
{
    std::shared_ptr<PickupInstance> best;
    Fix bestDistance;
    const FixVec2 own = c.LevelSpacePosition();
    for (const std::shared_ptr<PickupInstance>& pickup : level.pickupList) {
        if (!pickup || !within_reach(c, data, *pickup)) continue;
        const Fix distance = own.get_distance(level_point(*pickup));
        if (!best || distance < bestDistance) {
            best = pickup;
            bestDistance = distance;
        }
    }
    return best;
}

MoveConditionEnum pickup_button(const Character& c)
{
    return game::get_ctrl_option_legacy(c.playerId) ? MoveConditionEnum::pressX : MoveConditionEnum::pressB;
}

// Plays the animation, applies the pickup, removes it from the level, then consumes the press and
// reports it to training and the command display.
void take(Character& c, const CharacterData& data, LevelState& level, const std::shared_ptr<PickupInstance>& pickup)
{
    GameState& game = *game::state;
    // The tutorial then waits for a first special, which onboarding_tutorial handles when a pressY
    // move starts.
    if (c.IsPlayer() && game.onboardingTutorialMode == OnboardingTutorialModeEnum::pickup)
        game.onboardingTutorialMode = OnboardingTutorialModeEnum::specialFirst;
    const std::shared_ptr<PickupData> definition = pickup->get_PickupData();
    const bool weapon = definition && definition->weapon;
    AnimatedSprite& sprite = *c.sprite;
    const bool weaponAnimation = weapon && sprite.has_animation(pickupWeaponName) && !definition->forcePickup;
    // A sprite without a pick-up animation keeps playing what it plays: a
    // missing animation would leave the fighter without a picture until
    // something else played one.
    const String& animation = weaponAnimation ? pickupWeaponName : pickupName;
    if (sprite.has_animation(animation)) move_rules::play_by_name(sprite, animation, Mode::OneShot);
    // In this case the character ends up holding a newly created pickupReplaceWeapon, and the
    // effects of the pickup on the ground are not applied.
    if (weapon && c.should_replace_weapon_on_pickup(*pickup)) {
        c.drop_weapon(true);
        c.heldPickup = LevelState::create_pickup(data.pickupReplaceWeapon);
    } else {
        PickupInstance::apply_effects(pickup, c);
    }
    // The pickup's command may have changed the list: take this pickup out, wherever it is now.
    level.pickupList.Remove(pickup);
    c.controller->validate_command();
    game.record_move(c, TrainingMoveEnum::pickup);
    move_rules::show_command(pickup_button(c), MoveCommandEnum::none, move_rules::sprite_facing(c), RawButtonEnum::none);
}

// A weapon that cannot be dropped still uses up the press. With empty hands, the legacy option or
// a running canNotDropPickupTimer, the press stays available.
void drop_when_asked(Character& c)
{
    if (!held_weapon_can_be_dropped(c)) {
        c.controller->validate_command();
        return;
    }
    if (!c.heldPickup || game::get_ctrl_option_legacy(c.playerId) || c.canNotDropPickupTimer > 0) return;
    c.drop_weapon(true);
    c.controller->validate_command();
    game::state->record_move(c, TrainingMoveEnum::dropWeapon);
    move_rules::show_command(MoveConditionEnum::pressB, MoveCommandEnum::none, move_rules::sprite_facing(c), RawButtonEnum::none);
}

}  // namespace

// True means an object was activated or a pickup taken. Dropping the held weapon returns false
// although it consumes the press.
bool StandWalk::use_pickup_button()
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    // The dropped weapon check comes first, so it runs on calls without a button press too.
    if (try_pickup_dropped_weapon() || !pickup_button_pressed(c, controller)) return false;
    // Activation goes before the pickup search, so an object and a pickup in the same place do not
    // both answer one press.
    if (ActivableInstance::activate_with_pickup_button(c)) {
        controller.validate_command();
        return true;
    }
    // Leaves the press unconsumed, and neither a pickup nor a drop happens.
    if (c.heldPickup && controller.StickButt()) return false;
    const std::shared_ptr<CharacterData>& data = c.Data();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!data || !level) return false;
    if (const std::shared_ptr<PickupInstance> pickup = nearest_pickup(c, *data, *level)) {
        take(c, *data, *level, pickup);
        return true;
    }
    drop_when_asked(c);
    return false;
}

// A character whose weapon list is null has nothing listed, so it drops whatever it holds. Unlike
// the player's drop, this one ignores canBeDropped and the drop timer.
void StandWalk::drop_weapon_not_for_ai()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!c.heldPickup || !data || !exact_cast<AiCharacterController>(c.controller.get()) ||
        listed_for_ai(*data, *c.heldPickup))
        return;
    c.drop_weapon(true);
    c.controller->validate_command();
}

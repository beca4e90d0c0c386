// A weapon's break effect and the start of a controlled throw of a lying
// weapon.
#include "gameplay/objects/pickup_instance.h"

#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/object_sound.h"
#include "schema/weapon_data.h"

// The feedback needs only a weapon definition, while the command also needs a breakFunction. The
// context carries plain pointers: the pickup as its sprite, and the game's current character, not
// a holder looked up from the pickup, as both body and character.
void PickupInstance::play_weapon_break()
{
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    if (!weapon) return;
    feedback_links::get().playAtPosition(weapon->breakFeedback, position.obsolete_float(), flipX ? -1.0f : 1.0f);
    if (!weapon->breakFunction) return;
    FunctionContext_s context;
    context.sprite = this;
    context.body = game::character.get();
    context.character = game::character.get();
    level_links::get().execute(*weapon->breakFunction, context);
}

// Food and a missing level end the call before anything is spawned. The thrown pickup starts at
// the lying one's position with the vector (0, 0.3, 0), 0x4CCD being 0.3 in 16.16 fixed point.
void PickupInstance::start_weapon_control(const std::shared_ptr<PickupInstance>& pickup, Character& character, Fix speed,
                                          Fix acceleration)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!pickup->IsWeapon() || !level) return;
    const std::shared_ptr<ThrownPickup> thrown = level->spawn_thrown_pickup(
        character, pickup, false, pickup->position, FixVec3(Fix(), Fix(0x4CCD), Fix()), false);
    // Only the sound depends on a view; the control fields below are set either way, so a headless
    // run holds the same throw.
    if (game::has_view()) object_sound::post("Play_fx_combat_mavik_pipeturning", *thrown);
    thrown->controlledStep = 1;
    thrown->friendlyFire = false;
    thrown->controlledSpeed = speed;
    thrown->controlledAcceleration = acceleration;
}

// The sound switches each kind of level object sets on its own sound object
// (keyed by its uid) before a sound is posted on it: "object_type" names the
// kind, and a thrown weapon also names itself under "Weapon".
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"

#include "core/utils_text.h"
#include "sound_engine/wwise.h"

void ThrownPickup::setup_wwise_before_post_event()
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::string_view path = pickup ? pickup->pickupDataRef.Path().view_or_empty() : std::string_view();
    Wwise::set_switch("Weapon", path.empty() ? std::string() : utils::split_and_get(path, '/', -1), uid);
    Wwise::set_switch("object_type", "weapon", uid);
}

void DestroyableObjectInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "destroyable", uid); }
void HazardInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "hazard", uid); }
void ProjectileInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "projectile", uid); }
void DamageAreaInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "damage_area", uid); }
void BallInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "ball", uid); }
void ActivableInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "activable", uid); }
void RobotPartInstance::setup_wwise_before_post_event() { Wwise::set_switch("object_type", "robot_part", uid); }

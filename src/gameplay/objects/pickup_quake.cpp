// A lying pickup under a level quake. It stays where it lies until the
// pickups' own hop on a quake lands with the level objects' rules.
#include "gameplay/objects/pickup_instance.h"

void PickupInstance::apply_quake(Fix /*amount*/) {}

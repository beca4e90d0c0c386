#pragma once
// The weapon that a pickup definition may carry (PickupData.weapon): no asset
// of its own. So far its display name, which free training shows; the rest of
// the record comes with its family, under the same field numbers. Stored
// fields this record does not declare yet are skipped.

#include "core/string.h"
#include "persistence/record.h"

class WeaponData {
public:
    String displayName = String("WeaponName");
};
KEX_CLASS(WeaponData,
    KEX_FIELD(8, displayName))

#pragma once
// Damage-wall definitions: so far only the record kind that assets are cached, referenced
// and found by type name under. Its persisted members come with its record
// family; until then reading one skips every stored field.

#include "persistence/record.h"

class DamageWallData {};
KEX_CLASS(DamageWallData, KEX_PROTO_ROOT)

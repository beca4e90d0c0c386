#pragma once
// Levels: so far only the record kind that assets are cached, referenced
// and found by type name under. Its persisted members come with its record
// family; until then reading one skips every stored field.

#include "persistence/record.h"

class LevelData {};
KEX_CLASS(LevelData, KEX_PROTO_ROOT)

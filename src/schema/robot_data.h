#pragma once
// Multi-part robot definitions: so far only the record kind that assets are cached, referenced
// and found by type name under. Its persisted members come with its record
// family; until then reading one skips every stored field.

#include "persistence/record.h"

class RobotData {};
KEX_CLASS(RobotData, KEX_PROTO_ROOT)

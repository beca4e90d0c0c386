#pragma once
// The extras screen's content: so far only the record kind that assets are cached, referenced
// and found by type name under. Its persisted members come with its record
// family; until then reading one skips every stored field.

#include "core/record.h"

class ExtrasScreenData {};
KEX_CLASS(ExtrasScreenData, KEX_PROTO_ROOT)

#pragma once
// Sprites and animated sprites: so far only the record kind that assets are cached, referenced
// and found by type name under. Its persisted members come with its record
// family; until then reading one skips every stored field.

#include "persistence/record.h"

class SpriteData {};
KEX_CLASS(SpriteData, KEX_PROTO_ROOT)

class AnimatedSpriteData {};
KEX_CLASS(AnimatedSpriteData, KEX_PROTO_ROOT)

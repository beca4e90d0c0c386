#pragma once
// The data record kinds that the persistence core itself names: the asset
// types referenced by the global assets record, and the character and
// animated-sprite kinds of the dependency walk's playable-character rule.
// Their persisted members belong to their schema modules, which are not part
// of the persistence core; here each kind is an empty record (reading one
// skips every stored field), enough for its assets to be found by type name,
// cached and referenced like any other. A schema module that gives a kind its
// members takes its declaration over into the module's own header.

#include "persistence/record.h"

class AnimatedSpriteData {};
KEX_CLASS(AnimatedSpriteData, KEX_PROTO_ROOT)

class BtNodeData {};
KEX_CLASS(BtNodeData, KEX_PROTO_ROOT)

class CharacterData {};
KEX_CLASS(CharacterData, KEX_PROTO_ROOT)

class DestroyableObjectData {};
KEX_CLASS(DestroyableObjectData, KEX_PROTO_ROOT)

class FeedbackData {};
KEX_CLASS(FeedbackData, KEX_PROTO_ROOT)

class GuiNodeData {};
KEX_CLASS(GuiNodeData, KEX_PROTO_ROOT)

class LevelObject {};
KEX_CLASS(LevelObject, KEX_PROTO_ROOT)

class LocalizationData {};
KEX_CLASS(LocalizationData, KEX_PROTO_ROOT)

class MetaFont {};
KEX_CLASS(MetaFont, KEX_PROTO_ROOT)

class SpriteData {};
KEX_CLASS(SpriteData, KEX_PROTO_ROOT)

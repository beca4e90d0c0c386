#pragma once
// Feedbacks, rumble patterns and full-screen effects: so far only the record
// kinds that assets are cached, referenced and found by type name under. Their
// persisted members come with their record family; until then reading one
// skips every stored field.

#include "persistence/record.h"

class FeedbackData {};
KEX_CLASS(FeedbackData, KEX_PROTO_ROOT)

class ControllerRumbleData {};
KEX_CLASS(ControllerRumbleData, KEX_PROTO_ROOT)

class FullScreenEffectData {};
KEX_CLASS(FullScreenEffectData, KEX_PROTO_ROOT)

#pragma once
// AiToken_s: an attack token that an enemy's AI holds on a target, so that
// only so many enemies attack one player at once. Held in the AI
// controller's token list; a value record, always written.

#include "gameplay/physical_object_ref.h"
#include "core/record.h"
#include "schema/ai_token_enum.h"

class Character;

struct AiToken_s {
    AiTokenEnum token = AiTokenEnum::goonAttack;
    PhysicalObjectRef_s<Character> targetRef;
    bool keep = false;
};
KEX_STRUCT(AiToken_s,
    KEX_FIELD(1, token),
    KEX_FIELD(2, targetRef),
    KEX_FIELD(3, keep))

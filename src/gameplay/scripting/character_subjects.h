#pragma once
// What the character kinds of the command language act on besides the
// context's character: its AI's target.

#include "gameplay/characters/character.h"

#include <memory>

namespace scripting {

// The character's AI target; none for a character without an AI controller or target.
inline std::shared_ptr<Character> ai_target(Character& character)
{
    auto* ai = dynamic_cast<AiCharacterController*>(character.controller.get());
    return ai ? ai->TargetCharacter() : nullptr;
}

}  // namespace scripting

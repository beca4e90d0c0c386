// The queries every behaviour-tree node may ask about the AI it runs for:
// the acting character, its controller, target and difficulty.
#include "core/fix_math.h"
#include "gameplay/characters/bt_node_instance.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "schema/difficulty_settings.h"

::Character& BtNodeInstance::Character() { return *game::character; }

// The cast is unchecked, so a tree may run only for a character whose controller really is an
// AiCharacterController.
AiCharacterController& BtNodeInstance::Controller()
{
    return static_cast<AiCharacterController&>(*game::character->controller);
}

::Character* BtNodeInstance::TargetCharacter() { return Controller().TargetCharacter().get(); }

Fix BtNodeInstance::Direction() { return Controller().direction; }

// Returns the current facing without looking at the target's position, so it is right only while
// the AI is kept turned toward its target.
Fix BtNodeInstance::DirectionTowardTarget() { return Character().get_Direction(); }

const ::DifficultySettings& BtNodeInstance::DifficultySettings()
{
    // Missing settings (a tuning record without them) play at the defaults.
    static const ::DifficultySettings defaults;
    // Team 0 has its own settings in the config, apart from the difficulty of the game.
    if (Character().teamId == 0) {
        const std::shared_ptr<::DifficultySettings>& allies = game::Config().alliesSettings;
        return allies ? *allies : defaults;
    }
    const std::shared_ptr<::DifficultySettings> settings = game::DifficultySettings();
    return settings ? *settings : defaults;
}

// Team 0 is excluded, and the settings must allow the exceptions as well as three or more players
// being present.
bool BtNodeInstance::Is3pOr4pExceptions()
{
    return Character().teamId != 0 && DifficultySettings().is3p4pExceptionsEnabled &&
           game::PlayerCharacterCount() >= 3;
}

// A character under scripted invincibility moves at its plain speed on all difficulties.
Fix BtNodeInstance::SmallMoveSpeedMultiplier()
{
    return Character().IsScriptedInvincible() ? Fix::One : DifficultySettings().smallMoveSpeedMultiplier;
}

// The order of the controller's list is the priority: the first valid move wins. Ids index
// moveArray, and those out of range or with an empty slot are skipped. The pointer belongs to the
// character data and must not be kept beyond it.
const CharacterData::Move* BtNodeInstance::get_selected_move()
{
    const std::shared_ptr<CharacterData> data = Character().Data();
    if (!data || data->moveArray.is_null()) return nullptr;
    AiCharacterController& controller = Controller();
    for (const int32_t id : controller.orderedMoveIdList) {
        if (id < 0 || id >= data->moveArray.Length() || !data->moveArray[id]) continue;
        if (controller.is_move_valid(*data->moveArray[id])) return data->moveArray[id].get();
    }
    return nullptr;
}

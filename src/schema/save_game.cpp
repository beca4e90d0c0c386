#include "schema/save_game.h"

namespace program {
std::shared_ptr<SaveGame> saveGame;
}  // namespace program

SaveGame::SaveGame() : storySaveSlotArray(storySaveSlotCount)
{
    for (int32_t i = 0; i < storySaveSlotCount; ++i) storySaveSlotArray[i] = std::make_shared<StorySaveSlot>();
}

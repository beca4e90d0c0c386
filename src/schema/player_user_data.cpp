/*
 * Forwards the pending menu event without clearing it, so a second call forwards it again.
 */
#include "schema/player_user_data.h"

std::function<void(int32_t, PlayerUserData::MenuEventEnum)> PlayerUserData::menuEventHandler;

void PlayerUserData::execute_events(int32_t slotIndex) const
{
    if (menuEvent != MenuEventEnum::none && menuEventHandler) menuEventHandler(slotIndex, menuEvent);
}

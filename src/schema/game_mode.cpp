/*
 * Clears the kill counts before on_start runs, so that kills counted from the start onwards are
 * kept.
 */
#include "schema/game_mode.h"

#include "schema/run_kill_counts.h"

void GameMode::request_start()
{
    program::killCountByCharacterDataPath.Clear();
    on_start();
}

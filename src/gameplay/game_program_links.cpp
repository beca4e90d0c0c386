/*
 * Holds the installed link table; install copies it whole, replacing the defaults.
 */
#include "gameplay/game_program_links.h"

namespace game_program_links {

namespace {
GameProgramLinks installed;
}

const GameProgramLinks& get() { return installed; }
void install(const GameProgramLinks& links) { installed = links; }

}  // namespace game_program_links

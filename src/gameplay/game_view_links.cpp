/*
 * Holds the single table of view callbacks, whose defaults apply until install replaces it.
 */
#include "gameplay/game_view_links.h"

namespace game_view_links {

namespace {
GameViewLinks installed;
}

const GameViewLinks& get() { return installed; }
void install(const GameViewLinks& links) { installed = links; }

}  // namespace game_view_links

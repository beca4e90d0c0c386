/*
 * Holds one process-wide table, which install replaces by copy without any locking.
 */
#include "sprites/sprite_links.h"

namespace sprite_links {

namespace {

SpriteLinks installed;

}  // namespace

const SpriteLinks& get()
{
    return installed;
}

void install(const SpriteLinks& links)
{
    installed = links;
}

}  // namespace sprite_links

/*
 * Owns the single links object, created on first use as the do-nothing base, so the accessor has
 * something to dereference.
 */
#include "render/acting_character_links.h"

namespace {

std::unique_ptr<ActingCharacterLinks>& installed()
{
    static std::unique_ptr<ActingCharacterLinks> links = std::make_unique<ActingCharacterLinks>();
    return links;
}

}  // namespace

ActingCharacterLinks& acting_character_links()
{
    return *installed();
}

void install_acting_character_links(std::unique_ptr<ActingCharacterLinks> links)
{
    // Null restores that base.
    installed() = links ? std::move(links) : std::make_unique<ActingCharacterLinks>();
}

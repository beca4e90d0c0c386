/*
 * Keeps one process-wide table of screen openers: install replaces it whole, and get returns a
 * reference into it, so install has to run first.
 */
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"

#include "core/exceptions.h"

#include <optional>
#include <utility>

namespace program::mode_screen_links {

namespace {
std::optional<ModeScreenLinks> installed;
}

const ModeScreenLinks& get()
{
    if (!installed) throw InvalidOperationException("The screens of the game modes are not installed.");
    return *installed;
}

void install(ModeScreenLinks links)
{
    installed = std::move(links);
}

}  // namespace program::mode_screen_links

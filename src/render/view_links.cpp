/*
 * Owns one ViewLinks that is never null; installing another destroys the previous one, ending
 * references obtained from view_links().
 */
#include "render/view_links.h"

namespace {

std::unique_ptr<ViewLinks>& installed()
{
    static std::unique_ptr<ViewLinks> links = std::make_unique<ViewLinks>();
    return links;
}

}  // namespace

ViewLinks& view_links()
{
    return *installed();
}

void install_view_links(std::unique_ptr<ViewLinks> links)
{
    installed() = links ? std::move(links) : std::make_unique<ViewLinks>();
}

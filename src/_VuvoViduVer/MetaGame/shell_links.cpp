#include "_VuvoViduVer/MetaGame/shell_links.h"

#include "core/exceptions.h"

namespace program {

namespace {

std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

}  // namespace

ShellLinks& shell()
{
    return *installed();
}

void install_shell_links(std::unique_ptr<ShellLinks> links)
{
    if (!links) throw ArgumentNullException("links");
    installed() = std::move(links);
}

}  // namespace program

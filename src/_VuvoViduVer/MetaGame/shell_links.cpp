#include "_VuvoViduVer/MetaGame/shell_links.h"

#include "core/exceptions.h"
#include "platform/main_text.h"
#include "platform/store_services.h"

namespace program {

namespace {

std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

}  // namespace

void ShellLinks::init_online_services() { platform::init_online_services(); }

void ShellLinks::shutdown_store() { platform::shutdown(); }

String ShellLinks::get_string(const String& key)
{
    return main_::get_string(key);
}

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

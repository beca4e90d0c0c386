#include "_VuvoViduVer/MetaGame/shell_links.h"

#include "core/exceptions.h"
#include "platform/main_text.h"
#include "render/com_to_meta_game.h"

namespace program {

namespace {

std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

}  // namespace

void ShellLinks::draw_gameplay(float elapsedSeconds, float effectElapsedSeconds)
{
    if (ViewScene* scene = gameplay_scene()) com_to_meta_game::draw_gameplay(*scene, elapsedSeconds, effectElapsedSeconds);
}

void ShellLinks::setup_main_render_target()
{
    com_to_meta_game::setup_mainRenderTarget();
}

void ShellLinks::draw_main_render_target_on_back_buffer()
{
    com_to_meta_game::draw_mainRenderTarget_on_backBuffer();
}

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

#include "_VuvoViduVer/MetaGame/shell_links.h"

#include "core/exceptions.h"
#include "persistence/global_assets_data.h"
#include "platform/audio.h"
#include "platform/main_root_content.h"
#include "platform/main_text.h"
#include "platform/rumble.h"

namespace program {

namespace {

std::unique_ptr<ShellLinks>& installed()
{
    static std::unique_ptr<ShellLinks> links = std::make_unique<ShellLinks>();
    return links;
}

}  // namespace

void ShellLinks::start_sound_engine()
{
    audio::initialize(*main_::get_Globals());
}

void ShellLinks::destroy_sound_engine()
{
    audio::destroy();
}

void ShellLinks::post_event(const std::string& eventName)
{
    audio::post_event(eventName);
}

void ShellLinks::update_sound_out_of_game()
{
    audio::set_listener_position(Vec3());
    audio::set_rtpc("ComboIntensity", 0.0f);
    audio::set_event_state("Danger", false);
    if (!audio::playerHoldWeaponEvent.empty()) {
        audio::set_event_state(audio::playerHoldWeaponEvent, false);
        audio::playerHoldWeaponEvent.clear();
    }
}

void ShellLinks::update_audio_and_rumble()
{
    audio::update();
    rumble::update();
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

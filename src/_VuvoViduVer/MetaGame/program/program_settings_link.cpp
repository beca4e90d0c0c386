/*
 * Translates between the player's settings record and what start-up needs, and writes changes back
 * to disk. The functions dereference or box the shared config and saveGame objects, so both must
 * have been created before.
 */
#include "_VuvoViduVer/MetaGame/program/program_settings_link.h"

#include "persistence/type_of.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/save_game.h"

namespace program {

namespace {

std::string driver_name(xna::GraphicApiEnum api)
{
    switch (api) {
    case xna::GraphicApiEnum::Default: break;
    case xna::GraphicApiEnum::OpenGL: return "OpenGL";
    case xna::GraphicApiEnum::D3D11: return "D3D11";
    case xna::GraphicApiEnum::Vulkan: return "Vulkan";
    case xna::GraphicApiEnum::GMNX: return "GMNX";
    }
    // Reached for Default and for a number outside the enum; the empty name means that no driver
    // is forced.
    return "";
}

}  // namespace

DisplaySettings display_settings()
{
    const Configuration& settings = *config;
    return {settings.isFullScreen, settings.vSync, settings.canLoseFocus, driver_name(settings.graphicApi)};
}

void reset_forced_driver()
{
    config->graphicApi = xna::GraphicApiEnum::Default;
    platform::save_config(box(config));
}

void load_and_write_back_settings()
{
    platform::initial_load_config_and_optionaly_save(box(saveGame), box(config));
    platform::save_save_game(box(saveGame));
    platform::save_config(box(config));
}

}  // namespace program

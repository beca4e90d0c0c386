/*
 * Each getter falls back to a function-local static, so its reference is valid even with nothing
 * installed.
 */
#include "render/view_settings.h"

const Configuration& view_settings()
{
    static const Configuration defaults;
    return program::config ? *program::config : defaults;
}

const Configuration::GfxConfig& view_gfx()
{
    static const Configuration::GfxConfig defaults;
    const Configuration& settings = view_settings();
    return settings.gfx ? *settings.gfx : defaults;
}

/*
 * Builds the advanced video options as entries bound by field name to the live configuration, so
 * editing an entry edits the setting. The quality entry and the detail entries act on each other:
 * choosing a preset overwrites the details, and changing a detail marks the quality as custom.
 * During a game the blur is lifted for part of the list, and leaving compares the renderer with
 * the one found on opening.
 */
#include "_VuvoViduVer/MetaGame/screens/options/advanced_graphics_options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "core/utils_log.h"
#include "framework/xna_host.h"
#include "schema/configuration.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include <SDL.h>

namespace program {

namespace {

using Quality = Configuration::GraphicsQualityEnum;

String indented(const char* key)
{
    // The leading spaces set the details visually under the quality entry that governs them.
    return String("   " + std::string(option_text(key).view_or_empty()));
}

void to_custom()
{
    config->graphicsQuality = Quality::custom;
}

}  // namespace

AdvancedGraphicsOptionsScreen::AdvancedGraphicsOptionsScreen() : MenuScreen(String("OPTIONS"), String("VIDEO_ADVANCED"))
{
    use_options_look(*this);
    // Taken before any entry can edit the field, for the comparison in on_cancel.
    lastRenderer = config->graphicApi;
    const std::string_view platformName = SDL_GetPlatform();
    const std::shared_ptr<Configuration::GfxConfig>& gfx = config->gfx;

    // This reference, like the quality one and the detail pointers, is used after more entries are
    // added, so adding an entry must not move the earlier ones.
    auto& vSync = add_menu_entry_checkbox(option_text("VIDEO_VSYNC"), config, "vSync", 0);
    add_menu_entry_enum<xna::GraphicApiEnum>(option_text("VIDEO_RENDERER"), config, "graphicApi", 0,
                                             [platformName](xna::GraphicApiEnum renderer) {
                                                 return renderer_offered(platformName, renderer);
                                             });
    add_menu_entry_percentage(option_text("VIDEO_BB_SCALE"), config, "backbufferScaling", 5, 20, 100, 0);
    auto& quality = add_menu_entry_enum<Quality>(option_text("VIDEO_QUALITY"), config, "graphicsQuality", 0, nullptr);
    using Effect = Configuration::EffectQualityEnum;
    using Overlay = Configuration::OverlayDetailsEnum;
    std::vector<MenuEntry*> details = {
        &add_menu_entry_enum<Effect>(indented("VIDEO_SHADOWS"), gfx, "shadowQuality", 0, nullptr),
        &add_menu_entry_checkbox(indented("VIDEO_SHADOW_BLOB"), gfx, "shadowBlobEnabled", 0),
        &add_menu_entry_enum<Effect>(indented("VIDEO_AMBIANCE"), gfx, "ambianceQuality", 0, nullptr),
        &add_menu_entry_enum<Effect>(indented("VIDEO_REFLECTS"), gfx, "reflectionQuality", 0, nullptr),
        &add_menu_entry_checkbox(indented("VIDEO_ENV_DETAILS"), gfx, "environmentDetails", 0),
        &add_menu_entry_checkbox(indented("VIDEO_BG_DETAILS"), gfx, "backgroundDetails", 0),
        &add_menu_entry_enum<Overlay>(indented("VIDEO_PARTICLES"), gfx, "particlesQuality", 0, nullptr),
        &add_menu_entry_enum<Overlay>(indented("VIDEO_OVERLAYS"), gfx, "overlayDetails", 0, nullptr),
    };
    add_menu_entry_percentage(option_text("VIDEO_AMBIANCE_FACTOR"), config, "ambianceFactor", 10, 0, 100, 0);
    add_menu_entry_enum<Configuration::PostFxEnum>(option_text("VIDEO_POST"), config, "postFx", 0, nullptr);
    add_menu_entry_checkbox(option_text("VIDEO_FRAME_RATE"), config, "showFrameRate", 0);

    // Installed once every entry has settled, so building changes nothing.
    vSync.valueChangedDelegate = [](const bool& value) { xna::set_v_sync(value); };
    quality.valueChangedDelegate = [](const Quality& value) { apply_quality_preset(static_cast<int32_t>(value)); };
    for (MenuEntry* detail : details) {
        // The casts sort the details by value type, and each detail matches one of the three. A
        // detail of a new type would need its own line here, or changing it would leave the preset
        // name standing.
        if (auto* effect = dynamic_cast<SelectorMenuEntry<Effect>*>(detail)) effect->valueChangedDelegate = [](const Effect&) { to_custom(); };
        if (auto* flag = dynamic_cast<SelectorMenuEntry<bool>*>(detail)) flag->valueChangedDelegate = [](const bool&) { to_custom(); };
        if (auto* overlay = dynamic_cast<SelectorMenuEntry<Overlay>*>(detail)) overlay->valueChangedDelegate = [](const Overlay&) { to_custom(); };
    }
}

bool AdvancedGraphicsOptionsScreen::renderer_offered(std::string_view platformName, xna::GraphicApiEnum renderer)
{
    // Names are those SDL reports. On "Linux" the list offers Default, OpenGL and Vulkan; D3D11
    // joins them on the two Windows names. A renderer not listed here is not offered.
    switch (renderer) {
    case xna::GraphicApiEnum::Default:
    case xna::GraphicApiEnum::OpenGL:
    case xna::GraphicApiEnum::Vulkan:
        return true;
    case xna::GraphicApiEnum::D3D11:
        return platformName == "Windows" || platformName == "WinRT";
    default:
        return false;
    }
}

// The preset's values are copied into the existing gfx object, not its pointer: the detail entries
// are bound to that object, and a swapped pointer would leave them editing the old one and let
// later edits alter the preset.
void AdvancedGraphicsOptionsScreen::apply_quality_preset(int32_t quality)
{
    // Custom has no preset of its own; the details stay as the player set them.
    if (quality == static_cast<int32_t>(Quality::custom)) return;
    const std::shared_ptr<GraphicsConfigData> graphics = GameScreen::root_content_loaded() ? main_::get_GraphicsConfig() : nullptr;
    const auto& presets = graphics ? graphics->gfxConfig : Array<std::shared_ptr<Configuration::GfxConfig>>();
    // The bounds are tested before the element is read. With 4 presets, 0 to 3 are usable and 4 is
    // logged, leaving the settings untouched.
    if (presets.is_null() || quality < 0 || quality >= presets.Length() || !presets[quality]) {
        utils::data_error("GraphicsConfig", "No quality preset " + std::to_string(quality) + " in gfxConfig.");
        return;
    }
    *config->gfx = *presets[quality];
}

bool AdvancedGraphicsOptionsScreen::get_ForceNoMenuBlur()
{
    // Entries 0 and 1 are v-sync and the renderer, which keep the blur; from entry 2, the back
    // buffer scale, the game behind is shown sharp.
    return opened_during_game() && selectedMenuEntryId > 1;
}

void AdvancedGraphicsOptionsScreen::update_gui()
{
    GameScreen::update_gui();
    show_game_through_menu(*this, get_ForceNoMenuBlur());
}

void AdvancedGraphicsOptionsScreen::on_cancel()
{
    // Compares with the value on opening, so switching the renderer and back again raises no
    // prompt.
    if (config->graphicApi != lastRenderer) add_message_box_screen(option_text("VIDEO_RENDERER_PROMPT"));
    MenuScreen::on_cancel();
}

}  // namespace program

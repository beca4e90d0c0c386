#pragma once
// AdvancedGraphicsOptionsScreen: vertical sync (applied at once), the
// renderer (used at the next start of the program), back-buffer scaling, the
// quality level with its eight detail settings, the ambiance factor, the post
// effect and the frame-rate display.
//
// Choosing a quality level other than `custom` copies that level's preset of
// the graphics configuration into the details; changing a detail turns the
// level to `custom` (even when the value stays). Building the screen changes
// nothing: the listeners are installed after the entries have settled (a
// renderer the platform does not offer settles on `Default`).
//
// Leaving the screen after the renderer changed shows "VIDEO_RENDERER_PROMPT"
// in a box, which stays over the graphics screen.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/platform_enums.h"

#include <string_view>

namespace program {

class AdvancedGraphicsOptionsScreen : public MenuScreen {
public:
    AdvancedGraphicsOptionsScreen();

    xna::GraphicApiEnum lastRenderer = xna::GraphicApiEnum::Default;

    bool get_ForceNoMenuBlur() override;
    void update_gui() override;
    void on_cancel() override;

    // Whether the renderer is offered on the platform SDL names.
    static bool renderer_offered(std::string_view platformName, xna::GraphicApiEnum renderer);
    // Copies the preset of quality level `quality` into the details; `custom`
    // and a level the graphics configuration lacks copy nothing.
    static void apply_quality_preset(int32_t quality);
};

}  // namespace program

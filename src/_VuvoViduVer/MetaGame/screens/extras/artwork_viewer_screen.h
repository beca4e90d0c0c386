#pragma once
// ArtworkViewerScreen: the pictures of one artwork collection, one at a time
// ("SPRITE"), with a counter in the subtitle. The tab buttons step through
// the pictures and wrap; select zooms in and out (the zoom eases a third of
// the way to 1 or 2 each tick); the gameplay sticks of every source pan the
// picture, 10 units a tick each, within the part of the zoomed picture that
// lies beyond the screen (a picture no larger than the screen cannot pan);
// option 2 slides the controls panel ("CONTROLS") out of view and back; back
// returns to the extras menu.
//
// A collection without pictures shows only its title and labels: no
// counter, no picture, no zoom. The opener sets `album` before the first
// update; a screen without one shows nothing.
//
// Main thread only; a tick allocates nothing once the labels are set.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/vec2.h"
#include "schema/extras_screen_data.h"

#include <memory>

namespace program {

class ArtworkViewerScreen : public GameScreen {
public:
    ArtworkViewerScreen();

    std::shared_ptr<ExtrasScreenData::ArtworkCollection> album;
    int32_t artworkId = 0;
    Vec2 pan;
    bool zoom = false;
    float zoomFactor = 1.0f;
    bool showControls = true;
    float controlsOffset = 0;

    void update_gui() override;
    void handle_input() override;

private:
    int32_t picture_count() const;
    String counterText;
    int32_t counterId = -1;
    int32_t counterCount = -1;
};

}  // namespace program

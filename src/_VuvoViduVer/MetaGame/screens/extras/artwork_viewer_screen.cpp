/*
 * Separates wishes from what is shown: handle_input changes the picture index, the zoom and
 * controls switches and the raw pan, and update_gui eases and limits these values and writes them
 * to the nodes. The pan may leave its range in handle_input, since the limit depends on the eased
 * zoom factor and is applied in update_gui.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/artwork_viewer_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_sprite_instance.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <string>

namespace program {

namespace {

constexpr float easing = 0.33f;
constexpr float panPerTick = 10.0f;
constexpr float hiddenControlsOffset = 400.0f;

void set_text(String& label, const String& key)
{
    const String text = main_::get_string(key);
    // A null label and an empty text look alike as views, so null is tested separately; an
    // unchanged label is not assigned again.
    if (label.view_or_empty() != text.view_or_empty() || label.is_null()) label = text;
}

// The labels' keys, made once: the labels are set every tick.
struct LabelKeys {
    String zoomOut{"VIEWER_ZOOM_OUT"};
    String zoomIn{"VIEWER_ZOOM_IN"};
    String back{"BTN_BACK"};
    String next{"VIEWER_NEXT"};
    String previous{"VIEWER_PREV"};
};

const LabelKeys& label_keys()
{
    static const LabelKeys keys;
    return keys;
}

bool is_blank(std::string_view path)
{
    // An empty path counts as blank too, since the search finds nothing in it.
    return path.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

ArtworkViewerScreen::ArtworkViewerScreen()
{
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiArtViewer;
}

int32_t ArtworkViewerScreen::picture_count() const
{
    return album && !album->itemArray.is_null() ? album->itemArray.Length() : 0;
}

void ArtworkViewerScreen::handle_input()
{
    if (is_just_pressed(ActionEnum::tabLeft)) {
        audio::post_event("menu_option_change_left");
        artworkId -= 1;
    }
    if (is_just_pressed(ActionEnum::tabRight)) {
        audio::post_event("menu_option_change_right");
        artworkId += 1;
    }
    // Adding n handles the step below zero: with 5 pictures, -1 becomes 4 and 5 becomes 0. Without
    // pictures the modulo by zero is skipped.
    if (const int32_t n = picture_count(); n > 0) artworkId = ((artworkId % n) + n) % n;
    for (int32_t source = 0; source < 5; ++source) {
        const Vec2 stick = input::get_gameplay_stick(source);
        // The sticks of all five sources add up, with x and y taken in opposite signs.
        pan = Vec2(pan.x - stick.x * panPerTick, pan.y + stick.y * panPerTick);
    }
    if (is_just_pressed(ActionEnum::option2)) {
        play_menu_feedback(&GlobalAssetsData::menuChange);
        showControls = !showControls;
    }
    if (is_just_pressed(ActionEnum::cancel)) {
        play_menu_feedback(&GlobalAssetsData::menuBack);
        remove_self();
        // Leaves before select is tested, so a closing screen does not also toggle its zoom.
        return;
    }
    if (is_just_pressed(ActionEnum::select)) {
        play_menu_feedback(&GlobalAssetsData::menuChange);
        zoom = !zoom;
    }
}

void ArtworkViewerScreen::update_gui()
{
    GameScreen::update_gui();
    if (album) screenTitle = main_::get_string(album->Name());
    const LabelKeys& keys = label_keys();
    set_text(aMenuAction, zoom ? keys.zoomOut : keys.zoomIn);
    set_text(bMenuAction, keys.back);
    set_text(xMenuAction, keys.next);
    set_text(yMenuAction, keys.previous);

    controlsOffset += ((showControls ? 0.0f : hiddenControlsOffset) - controlsOffset) * easing;
    // Easing only approaches zero, so the tail is cut off. Sliding out is not caught by this, as
    // its first step from 0 is already 400 * 0.33 = 132.
    if (controlsOffset < 0.5f) controlsOffset = 0;
    if (GuiNodeInstance* controls = find_gui_node("CONTROLS")) controls->_posOffset.y = controlsOffset;

    const int32_t n = picture_count();
    if (n == 0) return;
    // Protects the array access below when the index was set without passing through the wrap in
    // handle_input.
    artworkId = std::clamp(artworkId, 0, n - 1);
    // The text is rebuilt only when the index or count changes; the initial -1 values force the
    // first build.
    if (artworkId != counterId || n != counterCount) {
        counterId = artworkId;
        counterCount = n;
        counterText = String(std::to_string(artworkId + 1) + "/" + std::to_string(n));
    }
    screenSubTitle = counterText;

    auto* picture = dynamic_cast<GuiSpriteInstance*>(find_gui_node("SPRITE"));
    if (!picture) return;
    AssetRef_s<SpriteData>& item = album->itemArray[artworkId];
    const bool blank = is_blank(item.Path().view_or_empty());
    // A blank path clears the sprite instead of asking the reference for an asset.
    picture->_sprite = blank ? nullptr : item.get();

    zoomFactor += ((zoom ? 2.0f : 1.0f) - zoomFactor) * easing;
    picture->_scale = Vec2(zoomFactor, zoomFactor);
    const GuiNodeInstance* root = guiInstance.get();
    const Vec2 screenSize = root ? root->LocalSize() : Vec2();
    const Vec2 pictureSize = picture->LocalSize();
    // Measured in unzoomed units: a picture and screen both 1920 wide at zoom 2 leave 1920 - 960 =
    // 960 in excess, so the pan stays within 480 either way.
    const Vec2 excess(std::max(pictureSize.x - screenSize.x / zoomFactor, 0.0f),
                      std::max(pictureSize.y - screenSize.y / zoomFactor, 0.0f));
    pan = Vec2(std::clamp(pan.x, -excess.x / 2, excess.x / 2), std::clamp(pan.y, -excess.y / 2, excess.y / 2));
    // Scales the pan back to screen units: 480 at zoom 2 becomes an offset of 960.
    picture->_posOffset = Vec2(pan.x * zoomFactor, pan.y * zoomFactor);
}

}  // namespace program

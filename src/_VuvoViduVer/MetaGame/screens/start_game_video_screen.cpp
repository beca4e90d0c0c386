/*
 * Plays a list of videos in order and then hands over to the next screen. videoId is the position
 * in the list: with two videos it goes 0, 1, and at 2 handle_input calls leave. The constructor
 * starts the first video, and handle_input ends each one before starting its successor.
 */
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"

#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/video_playback.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace program {

namespace {

// Unloaded content, an empty list and a failed lookup all come back as an empty array, which
// handle_input takes as the sign to leave. The last two are logged.
Array<String> intro_video_names()
{
    if (!GameScreen::root_content_loaded()) return Array<String>::empty();
    try {
        const Array<String> names = main_::get_MetaGameConfig()->get_intro_video_array();
        if (!names.is_null() && names.Length() > 0) return names;
        utils::data_error("MetaGameConfig", "The intro video list names no video.");
    } catch (const InvalidOperationException& error) {
        utils::data_error("MetaGameConfig", error.what());
    }
    return Array<String>::empty();
}

}  // namespace

StartGameVideoScreen::StartGameVideoScreen() : videoNames(intro_video_names())
{
    if (videoNames.Length() > 0) start_video();
}

void StartGameVideoScreen::start_video()
{
    const std::string name(videoNames[videoId].view_or_empty());
    platform::video_start(name);
    // Both flags are cleared before the audio event is posted, so a sync entry left from the
    // previous video cannot release this one early.
    didDrawOneFrameOfVideo = false;
    audio::musicSyncEntryReceived = false;
    audio::set_music_manager_state("video_" + name, false, true);
    audio::post_event("video_" + name);
}

void StartGameVideoScreen::draw()
{
    // Covers the empty list as well as the time after the last video, when videoId is past the
    // end.
    if (videoId >= videoNames.Length()) return;
    if (videoId > 0) wait_for_audio_to_draw_first_frame_of_video();
    platform::video_draw();
}

void StartGameVideoScreen::handle_input()
{
    if (videoNames.Length() == 0) {
        leave();
        return;
    }
    if (!platform::video_is_finished() && !input::is_any_button_just_pressed(true)) return;
    ++videoId;
    platform::video_end();
    if (videoId < videoNames.Length())
        start_video();
    else
        leave();
}

void StartGameVideoScreen::leave()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    remove_self();
    const auto cutscenes = root_content_loaded() ? main_::get_MetaGameConfig()->introCutsceneArray
                                                 : Array<AssetRef_s<GuiNodeData>>();
    if (!cutscenes.is_null() && cutscenes.Length() > 0)
        add_screen(std::make_shared<CutsceneScreen>(cutscenes));
    else
        add_screen(std::make_shared<TitleScreen>());
}

}  // namespace program

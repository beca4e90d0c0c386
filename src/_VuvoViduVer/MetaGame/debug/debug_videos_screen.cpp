/*
 * Fills the menu once, at construction, with an entry for each video file; choosing one puts a
 * video screen on the current stack.
 */
#include "_VuvoViduVer/MetaGame/debug/debug_videos_screen.h"

#include "_VuvoViduVer/MetaGame/debug/debug_file_list.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "framework/data_folders.h"

namespace program {

DebugVideosScreen::DebugVideosScreen() : MenuScreen(String("DEBUG_VIDEOS"), String())
{
    for (const std::filesystem::path& file : files_with_extension(std::filesystem::path(platform::get_data_folder()) / "videos", ".ogv")) {
        // The stem serves both as the label and as the video's name, so "intro.ogv" is passed on
        // as "intro".
        const String name(file.stem().string());
        add_menu_entry(name, [name](int32_t) {
            program::get_ScreenManager().add_screen(std::make_shared<InterStageVideoScreen>(name, false));
        }, 0);
    }
}

}  // namespace program

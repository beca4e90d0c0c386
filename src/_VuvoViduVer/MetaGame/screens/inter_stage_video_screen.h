#pragma once
// InterStageVideoScreen: plays one video of the data folder's "videos" with
// its subtitles (video_subtitles.h, from the ".srt" file beside it) shown
// by the global assets' `guiVideoSubTitles` layout: its text children named
// after the regions ("center", "left", "right", "scrolling") show the
// subtitles of the moment, read on the video player's clock, and its
// cut-scene children named "scroller" are paused and posed by the scrolling
// subtitle's progress (start pose at its start, end pose at its end). On the master,
// any button shows the skip prompt (`guiSkipCutscene`) for 120 ticks and
// `option2` skips; the end of the video or a skip removes the screen and
// hands over to the current mode's on_next. A client's buttons do nothing:
// it follows the host's next menu.
//
// Untrusted names: the name comes from the host on a client; one that is no
// plain video name opens no file at all (neither the video nor its
// subtitles) and is logged.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"
#include "core/string.h"

#include <memory>
#include <vector>

namespace program {

class InterStageVideoScreen : public GameScreen {
public:
    static constexpr int32_t skipPromptTicks = 120;

    // regionalVariant plays videoName + "_vl" (the campaign passes it for the
    // regional edition when that file exists).
    InterStageVideoScreen(String videoName, bool regionalVariant);

    String videoName;
    bool regionalIntro = false;
    std::vector<VideoSubTitle> subList;
    std::shared_ptr<GuiNodeInstance> skipGuiInstance;
    int32_t guiSkipTimer = 0;

    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;
    void handle_input() override;
    void update_gui() override;
    void draw() override;
    void on_removed_from_screen_manager() override;

    // The subtitles of a video read from its ".srt" file; none without one
    // or for a name that is not plain.
    static std::vector<VideoSubTitle> read_subtitle_file(const String& videoName);
};

}  // namespace program

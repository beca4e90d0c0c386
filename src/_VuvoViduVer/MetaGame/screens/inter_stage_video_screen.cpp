/*
 * Plays a video with timed subtitles over it until it finishes or the master skips it. The
 * constructor publishes the menu, reads the subtitles and starts the video; update_gui then picks
 * the texts to show from the video's clock, and draw layers the picture, the skip prompt and the
 * subtitles. The master's handle_input removes the screen and asks the game mode for the next
 * step, while the removal callback ends the video.
 */
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"

#include "core/utils_log.h"
#include "framework/video_names.h"
#include "framework/video_playback.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_tree.h"
#include "persistence/background_loading.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

#include <fstream>
#include <sstream>

namespace program {

namespace {

// Gives null for a node of another type, without data or with another name, so callers can pass it
// any child.
GuiCutsceneInstance* as_scroller(GuiNodeInstance* node)
{
    auto* cutscene = dynamic_cast<GuiCutsceneInstance*>(node);
    return cutscene && cutscene->_data && cutscene->_data->name.view_or_empty() == "scroller" ? cutscene : nullptr;
}

// Every "scroller" cut-scene at the pose of the subtitle's progress, so
// the scroll runs from its start pose at `start` to its end pose at `end`.
void scroll_to(const Array<std::shared_ptr<GuiNodeInstance>>& children, const VideoSubTitle& subtitle,
               double milliseconds)
{
    // A subtitle from 2000 to 6000 ms has a progress of 0.25 at 3000 ms; a scroller of 600 frames
    // is then set to frame 150, which is 2.5 seconds.
    const float progress = static_cast<float>(milliseconds - subtitle.start) /
                           static_cast<float>(subtitle.end - subtitle.start);
    for (const auto& child : children)
        if (GuiCutsceneInstance* scroller = as_scroller(child.get())) {
            const auto& data = static_cast<const GuiCutsceneData&>(*scroller->_data);
            scroller->accumulatedTime = static_cast<float>(data.cutsceneGlobalDuration) * progress * (1.0f / 60.0f);
        }
}

}  // namespace

InterStageVideoScreen::InterStageVideoScreen(String videoName_, bool regionalVariant)
    : videoName(std::move(videoName_)), regionalIntro(regionalVariant)
{
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    if (online::IsMaster()) {
        auto menu = std::make_shared<MetaGameGlobalState::Menu::Video>();
        menu->videoName = videoName;
        online::GlobalState()->set_MenuAndIncMenuId(std::move(menu));
    }
    // Subtitles go by the name without the regional suffix: with the regional variant, "intro"
    // plays "intro_vl" but still reads "intro.srt".
    subList = read_subtitle_file(videoName);
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiVideoSubTitles;
    const std::string name(videoName.view_or_empty());
    if (platform::is_plain_video_name(name))
        platform::video_start(regionalVariant ? name + "_vl" : name);
    else
        utils::log_write_line("Video", "Video \"" + name + "\" refused: not a plain video name", utils::LogImportanceEnum::error);
    didDrawOneFrameOfVideo = false;
    // Cleared before the new music state is set, so that a mark left by earlier music is not taken
    // for this video's.
    audio::musicSyncEntryReceived = false;
    audio::set_music_manager_state("video_" + name, false, true);
}

std::vector<VideoSubTitle> InterStageVideoScreen::read_subtitle_file(const String& videoName)
{
    const std::string name(videoName.view_or_empty());
    // The name becomes part of a file path below, so anything but a plain video name yields no
    // subtitles.
    if (!platform::is_plain_video_name(name)) return {};
    std::ifstream file(platform::get_video_folder_path() + "/" + name + ".srt", std::ios::binary);
    // A video without a subtitle file is a normal case and plays with an empty list.
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return read_video_subtitles(text.str(), name);
}

bool InterStageVideoScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    const auto* video = dynamic_cast<const MetaGameGlobalState::Menu::Video*>(menu.get());
    // The name is compared as well as the type, so a menu for another video does not match this
    // screen.
    return video && video->videoName.view_or_empty() == videoName.view_or_empty();
}

void InterStageVideoScreen::handle_input()
{
    // Other machines neither skip nor close the video here; that is left to the master.
    if (!online::IsMaster()) return;
    if (input::is_any_button_just_pressed(true))
        guiSkipTimer = skipPromptTicks;
    else if (guiSkipTimer > 0)
        guiSkipTimer -= 1;
    // Option 2 skips at once, whether or not the prompt is showing.
    if (!platform::video_is_finished() && !input::is_just_pressed_on_any_controller(ActionEnum::option2)) return;
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    remove_self();
    // The request follows the removal, so this screen is already off the stack when the mode moves
    // on.
    if (const auto& mode = online::GlobalState()->gameMode) mode->request_next();
}

void InterStageVideoScreen::update_gui()
{
    GameScreen::update_gui();
    const auto* children = guiInstance ? guiInstance->Children() : nullptr;
    if (!children || children->is_null()) return;
    for (const auto& child : *children) {
        if (auto* text = dynamic_cast<GuiTextInstance*>(child.get())) {
            // Every text is cleared first and only the current ones are filled in again below;
            // otherwise a subtitle would stay up after its end time.
            text->_isHidden = true;
            text->_text = String("");
        } else if (GuiCutsceneInstance* scroller = as_scroller(child.get())) {
            scroller->isPaused = true;  // its time follows the scrolling subtitle, below
        }
    }
    // The time comes from the video itself rather than from counted ticks, so subtitles stay with
    // the picture if playback lags.
    const double milliseconds =
        std::chrono::duration<double, std::milli>(platform::video_get_time()).count();
    const auto table = root_content_loaded() ? main_::get_Globals()->localization.get() : nullptr;
    // Subtitles may overlap. In different regions they show together; in the same region the later
    // one in the list overwrites the earlier.
    for (const VideoSubTitle& subtitle : subList) {
        if (!subtitle.is_shown_at(milliseconds)) continue;
        if (subtitle.region == VideoSubTitle::RegionEnum::scrolling) scroll_to(*children, subtitle, milliseconds);
        const std::string_view region = region_node_name(subtitle.region);
        for (const auto& child : *children) {
            auto* text = dynamic_cast<GuiTextInstance*>(child.get());
            if (!text || !text->_data || text->_data->name.view_or_empty() != region) continue;
            // Without a table the string id itself is shown.
            text->_text = table ? table->get_string(subtitle.stringId) : subtitle.stringId;
            text->_isHidden = false;
        }
    }
}

void InterStageVideoScreen::draw()
{
    // The video is drawn first because the prompt and the subtitles lie over it.
    wait_for_audio_to_draw_first_frame_of_video();
    platform::video_draw();
    if (guiSkipTimer > 0 && root_content_loaded()) {
        AssetRef_s<GuiNodeData> prompt = main_::get_Globals()->guiSkipCutscene;
        // The prompt is drawn only once its layout is in the asset cache; until then it is left
        // out and the video goes on.
        if (!prompt.IsNull() && !asset_cache::try_get_asset_in_cache(type_of<GuiNodeData>(), prompt.Path()).is_null()) {
            update_root(prompt, skipGuiInstance);
            if (skipGuiInstance)
                if (const auto context = root_context(*skipGuiInstance)) skipGuiInstance->draw(*context);
        }
    }
    GameScreen::draw();
}

void InterStageVideoScreen::on_removed_from_screen_manager()
{
    // Ending the video here covers removal by other code as well as the skip and the normal end.
    platform::video_end();
}

}  // namespace program

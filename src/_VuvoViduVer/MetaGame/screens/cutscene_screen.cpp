/*
 * Two entry points share the list, cutsceneId and the loading flags: update_gui moves the playback
 * on, and handle_input decides when the screen ends. On a plain list update_gui steps to the next
 * cut-scene, and handle_input on the master calls hand_over. On a loading cut-scene update_gui
 * holds the pose and starts the load, and handle_input leaves through loading_next. Both
 * constructors finish in init, which needs nodeDataArray to be set already.
 */
#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "core/utils_log.h"
#include "framework/performance_counter.h"
#include "gui/gui_node_instance.h"
#include "persistence/background_loading.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/main_root_content.h"

#include <string_view>

namespace program {

namespace {

std::string_view path_of(const AssetRef_s<GuiNodeData>& ref)
{
    return ref.Path().view_or_empty();
}

std::string last_segment(const AssetRef_s<GuiNodeData>& ref)
{
    const std::string_view path = path_of(ref);
    // "a/b/Opening" gives "Opening"; a path without a slash is used whole.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A player skips a cut-scene with select, or with cancel as they leave any
// other screen.
bool skip_pressed()
{
    return input::is_just_pressed_on_any_controller(ActionEnum::select) ||
           input::is_just_pressed_on_any_controller(ActionEnum::cancel);
}

// Without a game mode the cast gets a null pointer and yields null, so this is false.
bool is_training()
{
    return dynamic_cast<const GameMode::Training*>(online::GlobalState()->gameMode.get()) != nullptr;
}

// Another kind of menu, no menu or a null array all give an empty list, which handle_input treats
// as unplayable.
Array<AssetRef_s<GuiNodeData>> replicated_list()
{
    const auto* menu = dynamic_cast<const MetaGameGlobalState::Menu::Cutscene*>(online::GlobalState()->currentMenu.get());
    return menu && !menu->nodeDataArray.is_null() ? menu->nodeDataArray : Array<AssetRef_s<GuiNodeData>>(0);
}

}  // namespace

CutsceneScreen::CutsceneScreen() : nodeDataArray(replicated_list())
{
    init();
}

CutsceneScreen::CutsceneScreen(Array<AssetRef_s<GuiNodeData>> list) : nodeDataArray(std::move(list))
{
    if (nodeDataArray.is_null()) nodeDataArray = Array<AssetRef_s<GuiNodeData>>(0);
    init();
}

void CutsceneScreen::init()
{
    // The master puts its list in the global state, where the default constructor and the screen
    // comparison read it.
    if (online::IsMaster()) {
        auto menu = std::make_shared<MetaGameGlobalState::Menu::Cutscene>();
        menu->nodeDataArray = nodeDataArray;
        online::GlobalState()->set_MenuAndIncMenuId(std::move(menu));
    }
    if (count() > 0) guiDataRef = nodeDataArray[0];
    startTime = platform::read_performance_counter();
}

bool CutsceneScreen::get_IsLoadingScreen() const
{
    // The count is tested first because entry 0 is read below, and the globals are read only once
    // the root content is loaded.
    if (count() == 0 || !root_content_loaded()) return false;
    return path_of(nodeDataArray[0]) == path_of(main_::get_Globals()->stageStartScreenGui);
}

bool CutsceneScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    const auto* cutscene = dynamic_cast<const MetaGameGlobalState::Menu::Cutscene*>(menu.get());
    if (!cutscene) return false;
    const int32_t theirs = cutscene->nodeDataArray.is_null() ? 0 : cutscene->nodeDataArray.Length();
    // Equal lengths make every index of the loop valid in both lists; the paths must then agree in
    // order.
    if (theirs != count()) return false;
    for (int32_t i = 0; i < theirs; ++i)
        if (path_of(cutscene->nodeDataArray[i]) != path_of(nodeDataArray[i])) return false;
    return true;
}

bool CutsceneScreen::is_released() const
{
    // Loading comes first: a skip shortens the wait but cannot release the screen while a machine
    // still loads.
    if (!has_everyone_finished_loading()) return false;
    const platform::PerformanceCounter& counter = platform::performance_counter();
    // The hold is converted to counter units: at a frequency of 10,000,000 it is 50,000,000
    // counts.
    return didAskSkip || platform::read_performance_counter() - startTime >= loadingHoldSeconds * counter.frequency;
}

void CutsceneScreen::update_gui()
{
    if (get_IsLoadingScreen()) {
        loading_update_gui();
        GameScreen::update_gui();
        if (GuiNodeInstance* map = find_gui_node("map")) map->_isHidden = is_training();
        if (didStartLoading && has_everyone_finished_loading()) asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
        // Each update before the release pulls the time back to the half; once the calls stop, the
        // second half can play.
        if (!is_released()) hold_half_way_while_loading();
        return;
    }
    if (count() > 0 && cutsceneId < count() - 1 && is_finished()) {
        // The end event is named after the old entry, so it must be posted before cutsceneId moves
        // on.
        audio::post_event("cutscene_end_" + last_segment(nodeDataArray[cutsceneId]));
        cutsceneId += 1;
        guiDataRef = nodeDataArray[cutsceneId];
        // Without this, is_finished could read the finished flag of the previous cut-scene for the
        // new entry.
        guiInstance = nullptr;
        audio::post_event("cutscene_start_" + last_segment(nodeDataArray[cutsceneId]));
    }
    GameScreen::update_gui();
}

void CutsceneScreen::handle_input()
{
    if (count() == 0) {
        if (!online::IsMaster()) return;  // a client follows the host's next menu
        utils::log_write_line("Cutscene", "A cut-scene screen without cut-scenes: handed over as finished",
                              utils::LogImportanceEnum::error);
        hand_over();
        return;
    }
    if (get_IsLoadingScreen()) {
        // The flag stays set once raised. Training raises it without a press, which drops the
        // timed hold.
        if (didStartLoading && has_everyone_finished_loading() &&
            (skip_pressed() || is_training()))
            didAskSkip = true;
        // The tests run left to right, so loading_handle_inputs is not called before the load has
        // started.
        if (didStartLoading && loading_handle_inputs() && is_released() && is_finished()) loading_next();
        return;
    }
    if (!online::IsMaster()) return;
    // Only the last entry's end closes the screen; earlier ends are left to update_gui.
    const bool lastFinished = cutsceneId >= count() - 1 && is_finished();
    if (lastFinished || skip_pressed()) hand_over();
}

void CutsceneScreen::hand_over()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    remove_self();
    if (const auto& mode = online::GlobalState()->gameMode) {
        mode->request_next();
    } else {
        auto title = std::make_shared<TitleScreen>();
        add_screen(title);
        title->update_gui();
    }
    // These writes follow remove_self and rely on the reference held in self; they rewind the
    // screen to its first entry.
    cutsceneId = 0;
    if (count() > 0) guiDataRef = nodeDataArray[0];
    guiInstance = nullptr;
}

}  // namespace program

/*
 * Builds a column of text blocks once, in the constructor, then scrolls it and keeps a paused
 * cut-scene in step. Control runs from handle_input through advance_phase to scroll, which change
 * the phase, speed and offset; update_gui turns that state into positions, visibility and
 * cut-scene time. Both timed phases share `startEndTimer`, so scroll clears it on entering the end
 * phase. The constructor must set `guiDataRef` and `extras` before init_text_instances, which
 * reads the node tree and the styles.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"

#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_content.h"
#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_tree.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace program {

namespace {

// Timers grow by this fixed step per call, not by measured time, so phase lengths in seconds
// assume 60 calls a second.
constexpr float tick = 1.0f / 60.0f;
constexpr float speedEasing = 0.25f;
constexpr int32_t skipHintTicks = 120;
constexpr float screenHeight = 1080.0f;

// Indexed by CreditsTemplateEnum, so the names must stay in the enum's order.
constexpr const char* templateNames[] = {"HEADER", "TITLE", "TEXT", "TITLE_1LINE", "TEXT_1LINE", "TITLE_WIDE", "TEXT_WIDE"};

// The share of a phase that has passed; a phase of no length is over at once.
float phase_share(float timer, float length)
{
    // The test also keeps a zero length from becoming a division by zero.
    return length > 0 ? timer / length : 1.0f;
}

}  // namespace

CreditsScreen::CreditsScreen() : extras(extras_content())
{
    // Starting at the full scroll speed spares the first scrolling ticks an ease-in from 0.
    creditsCurrentSpeed = ScrollSpeed();
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiCredits;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    isEndGame = state && state->gameMode != nullptr;
    if (isEndGame) {
        if (online::IsMaster()) state->set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::Credits>());
        audio::set_music_manager_state("credits", false, true);
        bMenuAction = String();
    } else {
        bMenuAction = main_::get_string(String("BTN_BACK"));
    }
    init_text_instances();
}

std::shared_ptr<ExtrasScreenData> CreditsScreen::get_ExtrasScreenData() const
{
    // One fallback record is made on first use and shared, so callers may dereference the result
    // without a null test.
    static const std::shared_ptr<ExtrasScreenData> defaults = std::make_shared<ExtrasScreenData>();
    return extras ? extras : defaults;
}

float CreditsScreen::ScrollSpeed() const
{
    return get_ExtrasScreenData()->credits_scroll_speed;
}

float CreditsScreen::ScrollSpeedMin() const
{
    // The minimum and maximum are factors of the scroll speed, not speeds: at a scroll speed of
    // 100, a factor of -2 gives -200, which runs the credits backwards.
    return get_ExtrasScreenData()->credits_scroll_speed_min * ScrollSpeed();
}

float CreditsScreen::ScrollSpeedMax() const
{
    return get_ExtrasScreenData()->credits_scroll_speed_max * ScrollSpeed();
}

void CreditsScreen::init_text_instances()
{
    // The base update runs here, ahead of the regular ones, because the node lookups below need
    // the tree it builds.
    GameScreen::update_gui();
    GuiNodeInstance* credits = find_gui_node("credits");
    // Leaving early keeps the total height at 0, so the scrolling phase ends as soon as the offset
    // rises above 0.
    if (!credits || !credits->Children()) return;
    auto* multiText = credits->find_component<GuiMultiTextInstance>();
    if (!multiText) return;
    std::array<std::shared_ptr<GuiNodeData>, static_cast<size_t>(CreditsTemplateEnum::count)> templateData{};
    std::array<CreditsTemplate_s, static_cast<size_t>(CreditsTemplateEnum::count)> templates{};
    for (size_t i = 0; i < templates.size(); ++i) {
        GuiNodeInstance* node = find_gui_node(templateNames[i]);
        // A missing template goes into the layout with scale 1 and area height 0; its blocks are
        // dropped further down.
        if (!node || !node->_data) continue;
        templateData[i] = node->_data;
        templates[i].scale = node->_data->scale;
        if (const auto* text = dynamic_cast<const GuiTextData*>(node->_data.get())) templates[i].textAreaHeight = text->textArea.y;
    }
    const std::shared_ptr<LocalizationData> tables = main_::get_Globals()->localization.get();
    const CreditsLayout_s layout = layout_credits(
        [&tables](const String& key, String& text) { return tables && tables->try_get_string(key, text) && !text.is_null(); },
        get_ExtrasScreenData()->styleArray, templates);
    std::vector<std::shared_ptr<GuiNodeInstance>> instances;
    std::vector<Vec2> positions;
    for (const CreditsBlock_s& block : layout.blocks) {
        const std::shared_ptr<GuiNodeData>& data = templateData[static_cast<size_t>(block.kind)];
        if (!data) continue;  // a template the layout lacks shows nothing
        // Each block gets its own instance over the shared template data. The text is set on the
        // instance, so blocks of one kind can differ.
        std::shared_ptr<GuiNodeInstance> instance = create_full_instance(*data);
        instance->transient_init(data, credits);
        if (auto* text = dynamic_cast<GuiTextInstance*>(instance.get())) text->_text = block.text;
        // Instances and positions are pushed in pairs: a block's index in one array is its index
        // in the other, and a skipped block must be left out of both.
        instances.push_back(std::move(instance));
        positions.push_back(block.position);
    }
    credtisTotalHeight = layout.totalHeight;
    multiText->instanceArray = Array<std::shared_ptr<GuiNodeInstance>>::from(instances);
    multiText->instancePosArray = Array<Vec2>::from(positions);
}

bool CreditsScreen::advance_phase()
{
    // x is the length of the start phase and y that of the end phase. The timer is raised before
    // it is compared, so a phase of length 0 still takes one tick.
    const Vec2 durations = get_ExtrasScreenData()->startEndDuration;
    switch (part) {
    case 0:
        startEndTimer += tick;
        if (startEndTimer >= durations.x) part = 1;
        return false;
    case 2:
        startEndTimer += tick;
        return startEndTimer >= durations.y;
    default:
        scroll();
        return false;
    }
}

void CreditsScreen::scroll()
{
    const bool offline = online::GlobalMode() == online::GlobalModeEnum::offline;
    if (offline && input::is_just_pressed_on_any_controller(ActionEnum::select)) {
        audio::post_event("menu_option_change_left");
        paused = !paused;
    }
    // The order of these tests sets the priority: up beats down, and either one overrides the
    // pause while held, after which the target falls back to 0.
    float target = paused ? 0.0f : ScrollSpeed();
    if (offline && input::is_pressed_on_any_controller(ActionEnum::menuDown)) target = ScrollSpeedMin();
    if (input::is_pressed_on_any_controller(ActionEnum::menuUp)) target = ScrollSpeedMax();
    // From 60 towards a target of 240 the speed goes to 105, then 138.75. Speed is in units per
    // second, so at 105 the offset grows by 1.75 in that tick.
    creditsCurrentSpeed += (target - creditsCurrentSpeed) * speedEasing;
    creditsCurrentOffset = std::max(creditsCurrentOffset + creditsCurrentSpeed / 60.0f, 0.0f);
    if (creditsCurrentOffset > credtisTotalHeight) {
        part = 2;
        startEndTimer = 0;
    }
}

void CreditsScreen::handle_input()
{
    // The phase advances before the master test, so the other machines keep scrolling too,
    // although they return before the code that closes the screen.
    const bool finished = advance_phase();
    if (isEndGame) {
        if (!online::IsMaster()) return;
        // A press refills the timer to 120; otherwise it counts down and stops at 0, where draw
        // leaves the hint out.
        guiSkipTimer = input::is_any_button_just_pressed(true) ? skipHintTicks : std::max(guiSkipTimer - 1, 0);
        if (input::is_just_pressed_on_any_controller(ActionEnum::option2) || finished) {
            const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
            // The screen leaves the stack before `on_next` runs, so the game mode takes over
            // without it there.
            get_ScreenManager().remove_screen(self);
            if (const std::shared_ptr<GameMode> mode = online::GlobalState()->gameMode) mode->on_next();
        }
        return;
    }
    // The end-of-campaign branch has returned by now, so cancel closes the credits only when they
    // came from the extras menu.
    if (input::is_just_pressed_on_any_controller(ActionEnum::cancel) || finished) {
        play_menu_feedback(&GlobalAssetsData::menuBack);
        const std::shared_ptr<GameScreen> self = shared_from_this();
        get_ScreenManager().remove_screen(self);
    }
}

// For 600 frames with `startEndFrameCount` (120, 60), the whole is 10 s, the start part 2 s and
// the end part 1 s. The start phase runs from 0 to 2, scrolling covers the 7 s between, so half
// the height gives 5.5, and the end phase runs from 9 to 10. The share is capped at 1 because a
// timer can pass its length by part of a tick.
float CreditsScreen::cutscene_time(int32_t durationFrames) const
{
    const ExtrasScreenData& data = *get_ExtrasScreenData();
    const float whole = static_cast<float>(durationFrames) / 60.0f;
    const float start = data.startEndFrameCount.x / 60.0f;
    const float end = data.startEndFrameCount.y / 60.0f;
    switch (part) {
    case 0: return start * std::min(phase_share(startEndTimer, data.startEndDuration.x), 1.0f);
    case 2: return whole - (1.0f - std::min(phase_share(startEndTimer, data.startEndDuration.y), 1.0f)) * end;
    default:
        return credtisTotalHeight > 0 ? start + (whole - start - end) * creditsCurrentOffset / credtisTotalHeight : start;
    }
}

void CreditsScreen::update_gui()
{
    GameScreen::update_gui();
    if (GuiNodeInstance* artworks = find_gui_node("ARTWORKS")) artworks->_isHidden = !isEndGame;
    // The template nodes serve as patterns for the blocks, so the originals are kept out of sight.
    for (const char* name : templateNames)
        if (GuiNodeInstance* node = find_gui_node(name)) node->_isHidden = true;
    if (GuiNodeInstance* credits = find_gui_node("credits")) {
        credits->_posOffset.y = -creditsCurrentOffset;
        if (auto* multiText = credits->find_component<GuiMultiTextInstance>();
            multiText && !multiText->instanceArray.is_null() && !multiText->instancePosArray.is_null()) {
            // With the container at y 1080 and an offset of 500, its top is 580, and a block at
            // 600 has its top at 1180, below the screen, so it is hidden. At an offset of 1700
            // that top is -20, and a block 80 high still shows its last 60 units.
            const float containerTop = credits->_posOffset.y + (credits->_data ? credits->_data->position.y : 0.0f);
            const int32_t count = std::min(multiText->instanceArray.Length(), multiText->instancePosArray.Length());
            for (int32_t i = 0; i < count; ++i) {
                GuiNodeInstance& block = *multiText->instanceArray[i];
                const float top = containerTop + multiText->instancePosArray[i].y;
                const float scale = block._data ? block._data->scale : 1.0f;
                block._isHidden = !(top < screenHeight && top + block.LocalSize().y * scale > 0);
            }
        }
    }
    if (auto* cutscene = dynamic_cast<GuiCutsceneInstance*>(find_gui_node("MAIN_CUTSCENE"))) {
        // Pausing stops the animation's own clock from adding to the time set below.
        cutscene->isPaused = true;
        const auto* data = dynamic_cast<const GuiCutsceneData*>(cutscene->_data.get());
        cutscene->accumulatedTime = cutscene_time(data ? data->cutsceneGlobalDuration : 0);
    }
}

void CreditsScreen::draw()
{
    GameScreen::draw();
    // handle_input raises this timer only on the master at the end of the campaign, so the hint
    // stays away elsewhere.
    if (guiSkipTimer < 1 || !root_content_loaded()) return;
    update_root(main_::get_Globals()->guiSkipCutscene, skipGuiInstance);
    if (!skipGuiInstance) return;
    if (const auto context = root_context(*skipGuiInstance)) skipGuiInstance->draw(*context);
}

bool CreditsScreen::is_the_right_screen_corresponding_to_global_state_menu(
    const std::shared_ptr<MetaGameGlobalState::Menu>& menu)
{
    // The menu's type alone decides, as there is no further value to compare; a null menu gives
    // false.
    return std::dynamic_pointer_cast<MetaGameGlobalState::Menu::Credits>(menu) != nullptr;
}

}  // namespace program

/*
 * Builds the top options menu from the current state: demo mode, offline or not, and session mode.
 * fill_menu_entries clears and refills the whole list, both at construction and on regaining
 * focus, so it must stay repeatable. Ordinary entries open sub-screens that edit the shared
 * settings, while demo entries are bound straight to the process-wide demo record. Leaving by
 * cancel writes the settings to disk.
 */
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/food_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/gamma_test_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/hud_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/language_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/options/sound_options_screen.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

// The loaded check comes first, because the configuration is read from the root content.
bool is_demo()
{
    return GameScreen::root_content_loaded() && main_::get_MetaGameConfig()->demoMode;
}

// The process's demo values, bound in place (the record outlives every screen).
std::shared_ptr<DemoConfig> demo_values()
{
    // The aliasing constructor with an empty owner yields a pointer that owns nothing, so entries
    // can hold it and release it without deleting the global record. Its use count is 0; test the
    // pointer, not the count.
    return std::shared_ptr<DemoConfig>(std::shared_ptr<DemoConfig>(), &demoConfig);
}

// Both ends are included: 0 to 2 gives three options, 1 to 360 gives 360. end_init follows once
// the list is complete.
void add_int_list(MenuScreen& screen, const char* key, const char* field, int32_t first, int32_t last)
{
    auto& entry = screen.add_menu_entry_selector<int32_t>(option_text(key), demo_values(), field, 0);
    for (int32_t value = first; value <= last; ++value) entry.optionList.push_back(value);
    entry.end_init();
}

}  // namespace

OptionsScreen::OptionsScreen() : MenuScreen(String("OPTIONS"), String())
{
    use_options_look(*this);
    fill_menu_entries();
}

void OptionsScreen::fill_menu_entries()
{
    set_label(screenTitle, option_text("OPTIONS"));
    set_label(bMenuAction, option_text("BTN_BACK"));
    set_label(aMenuAction, option_text("BTN_SELECT"));
    // Without this, each return from a sub-screen would append the entries a second time.
    entryList.Clear();
    const bool demo = is_demo();
    const bool offline = online::IsOffline();
    if (demo) {
        add_int_list(*this, "DEMO_LEVEL", "challengeTier", 0, 2);
        add_menu_entry_checkbox(option_text("DEMO_FORCE_2P"), demo_values(), "forceOffline2p", 0);
        add_menu_entry_checkbox(option_text("DEMO_FORCE_4P"), demo_values(), "forceOffline4p", 0);
        add_int_list(*this, "DEMO_RESET_TIME", "demoResetDuration", 1, 360);
        add_menu_entry_add_screen<GammaTestScreen>(option_text("VIDEO_GAMMA_TEST"), 0, nullptr);
    }
    if (offline) add_menu_entry_add_screen<ControlsConfigScreen>(option_text("CONTROLLER_CONFIG"), 0, nullptr);
    // A demo ends here with its own values, the gamma test and, when offline, the controls;
    // entries added below this line do not reach it.
    if (demo) return;
    if (offline) add_menu_entry_add_screen<KeyboardConfigScreen>(option_text("KEYBOARD_CONFIG"), 0, nullptr);
    add_menu_entry_add_screen<SoundOptionsScreen>(option_text("AUDIO"), 0, nullptr);
    add_menu_entry_add_screen<GraphicsOptionsScreen>(option_text("VIDEO"), 0, nullptr);
    if (online::GlobalState()->SessionMode() == online::SessionModeEnum::menu)
        add_menu_entry_add_screen<LanguageOptionsScreen>(option_text("LANGUAGE"), 0, nullptr);
    add_menu_entry_add_screen<HudOptionsScreen>(option_text("HUD"), 0, nullptr);
    add_menu_entry_add_screen<FoodOptionsScreen>(option_text("FOOD"), 0, nullptr);
}

void OptionsScreen::on_cancel()
{
    MenuScreen::on_cancel();
    platform::save_config(box(config));
}

}  // namespace program

/*
 * Binds the volumes and the soundtrack choice to the shared settings and switches the music when
 * that choice changes. The change is noticed by comparing the setting before and after the base
 * input handling, whichever way the entry was toggled.
 */
#include "_VuvoViduVer/MetaGame/screens/options/sound_options_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"

namespace program {

SoundOptionsScreen::SoundOptionsScreen() : MenuScreen(String("OPTIONS"), String("AUDIO"))
{
    use_options_look(*this);
    // Steps of 10 between 0 and 100.
    add_menu_entry_percentage(option_text("AUDIO_MUSIC"), config, "musicVolume", 10, 0, 100, 0);
    add_menu_entry_percentage(option_text("AUDIO_EFFECTS"), config, "effectsVolume", 10, 0, 100, 0);
    const bool survival = dynamic_cast<const GameMode::Survival*>(online::GlobalState()->gameMode.get()) != nullptr;
    // Evaluated once, when the screen is built: the constant condition is false in a survival run,
    // which locks the entry.
    add_menu_entry_checkbox(option_text("AUDIO_KEX2"), config, "useKex2Musics", 0).unlockCondition =
        std::make_shared<GameCondition::Constant>(!survival, String());
}

void SoundOptionsScreen::handle_input()
{
    // Must be read before the base call, which is where the entry changes the setting.
    const bool before = config->useKex2Musics;
    MenuScreen::handle_input();
    if (config->useKex2Musics == before) return;
    const std::string state = audio::get_music_manager_state();
    if (state == "menu_main") {
        audio::set_music_manager_state("menu_main_kex2", false, true);
    } else if (state == "menu_main_kex2") {
        // The two menu states simply trade places; in any other state the game mode, if there is
        // one, picks its music again.
        audio::set_music_manager_state("menu_main", false, true);
    } else if (GameMode* mode = online::GlobalState()->gameMode.get()) {
        mode->reset_music_state_in_game();
    }
}

}  // namespace program

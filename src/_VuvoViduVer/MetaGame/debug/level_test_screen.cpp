/*
 * Lists the configured test levels by asset path and sends the chosen one to the running
 * level-test mode before character selection opens.
 */
#include "_VuvoViduVer/MetaGame/debug/level_test_screen.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "core/utils_log.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"

namespace program {

LevelTestScreen::LevelTestScreen() : MenuScreen(String("LEVEL TEST"), String())
{
    // Without the root content there is no configuration to read, so the menu stays empty.
    if (!root_content_loaded()) return;
    const auto& levels = main_::get_MetaGameConfig()->levelTestLevelArray;
    for (int32_t i = 0; i < (levels.is_null() ? 0 : levels.Length()); ++i) add_level(levels[i].Path());
}

void LevelTestScreen::add_level(const String& path)
{
    add_menu_entry(path, [path](int32_t controllerId) {
        // The mode is looked up when the entry is chosen, not when the menu is built; the cast
        // gives null for another kind of mode and for none.
        auto* mode = dynamic_cast<GameMode::LevelTest*>(online::GlobalState()->gameMode.get());
        if (!mode) {
            utils::log_write_line("LevelTest", "No level-test game mode to play " + std::string(path.view_or_empty()),
                                  utils::LogImportanceEnum::warning);
            return;
        }
        // Choosing the level already set leaves its reference untouched.
        if (mode->levelDataRef.Path() != path) mode->levelDataRef.set_Path(path);
        program::get_ScreenManager().add_screen(std::make_shared<CharacterSelectionScreen>(controllerId));
    }, 0);
}

}  // namespace program

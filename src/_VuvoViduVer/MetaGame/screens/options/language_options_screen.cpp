/*
 * Lists the languages found in the localisation tables and applies the one chosen. The constructor
 * makes an entry for each code and binds it to choose, which either leaves or stores the new code,
 * drops the cached text, saves and resets the front end, in that order. Missing content or tables
 * leave the list empty.
 */
#include "_VuvoViduVer/MetaGame/screens/options/language_options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "gui/text_texture_cache.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

namespace program {

LanguageMenuEntry::LanguageMenuEntry(String text_, String code_) : MenuEntry(std::move(text_)), code(std::move(code_))
{
    userData = std::make_shared<String>(code);
}

LanguageOptionsScreen::LanguageOptionsScreen() : MenuScreen(String("OPTIONS"), String("LANGUAGE"))
{
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (!root_content_loaded()) return;
    guiDataRef = main_::get_Globals()->guiLanguage;
    const std::shared_ptr<LocalizationData> tables = main_::get_Globals()->localization.get();
    if (!tables || tables->textByIdByLanguage.is_null()) return;
    int32_t current = 0;
    for (const auto& language : tables->textByIdByLanguage) {
        const String code = language.first;
        if (code.view_or_empty() == "zt") continue;
        // entry_count is read before the entry is added, so it is that entry's index: 2 for the
        // third one listed. A language that is not listed leaves the cursor at 0.
        if (code == config->currentLanguage) current = entry_count();
        auto entry = std::make_shared<LanguageMenuEntry>(tables->get_string(code), code);
        // The code is captured by value, as the loop's copy is gone by the time the entry is
        // selected.
        entry->selectedAction = [this, code](int32_t) { choose(code); };
        entryList.Add(std::move(entry));
    }
    set_menu_entry_selected(current, 0);
}

void LanguageOptionsScreen::choose(const String& code)
{
    if (code == config->currentLanguage) {
        MenuScreen::on_cancel();
        return;
    }
    // Set before the save so that the file already holds the new language when the front end
    // resets.
    config->currentLanguage = code;
    text_texture_cache::flush();
    platform::save_config(box(config));
    reset_game(false, true, false, true);
}

}  // namespace program

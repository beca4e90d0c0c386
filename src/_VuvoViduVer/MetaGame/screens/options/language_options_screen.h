#pragma once
// LanguageOptionsScreen: one entry per language of the global localisation
// tables, in their order, each named in the current language; "zt" is never
// offered. The cursor starts on the language in use.
//
// Choosing the language in use leaves the screen like the back action and
// saves nothing. Choosing another one sets it, forgets the rendered text
// textures, saves "Config.txt" at once and restarts the front end at the
// title screen (leaving any lobby), where every text shows in the new
// language. Without tables, or with only "zt", the list is empty and only
// the back action works.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

// An entry of the language list: it carries its language code, which the GUI
// draws the entry's text in.
class LanguageMenuEntry : public MenuEntry {
public:
    LanguageMenuEntry(String text, String code);
    String language_code() const override { return code; }

private:
    String code;
};

class LanguageOptionsScreen : public MenuScreen {
public:
    LanguageOptionsScreen();

private:
    void choose(const String& code);
};

}  // namespace program

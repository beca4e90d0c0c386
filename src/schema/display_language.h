#pragma once
// display_language: the language texts are shown in. Normally the player's
// setting (program::config->currentLanguage); while a part of the GUI forces
// another one (a language menu drawing each entry in its own language), the
// forced one. Text look-ups, the font choice and shaping read it here, so a
// forced language never touches the settings record: a settings write in the
// meantime is kept, and the forcing ends with the scope that restores it
// even when a draw throws.
//
// Main thread (the state is per thread); nothing allocates.

#include "core/string.h"

namespace display_language {

// The forced language when one is in force (it may be missing: forced to
// "none"), else the setting; missing when neither exists.
String current();
// Whether current() equals `language`, without copying it.
bool is_current(const String& language);

// Whether a language is forced, and which.
struct State {
    bool forced = false;
    String language;
};
State state();
void restore(const State& state);

// Forces `language` until the next force or restore, or the end of the
// enclosing Keep.
void force(const String& language);

// Keeps the state of its construction and puts it back when it ends.
class Keep {
public:
    Keep() : _state(state()) {}
    ~Keep() { restore(_state); }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

private:
    State _state;
};

}  // namespace display_language

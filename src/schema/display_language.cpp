#include "schema/display_language.h"

#include "schema/configuration.h"

namespace display_language {

namespace {

thread_local bool forced = false;
thread_local String forcedLanguage;

}  // namespace

String current()
{
    if (forced) return forcedLanguage;
    return program::config ? program::config->currentLanguage : String();
}

bool is_current(const String& language)
{
    if (forced) return forcedLanguage == language;
    return program::config ? program::config->currentLanguage == language : language.is_null();
}

void force(const String& language)
{
    forced = true;
    forcedLanguage = language;
}

// Unforced states carry no language, so the GUI's keeping and restoring the
// state around every node it draws copies no text.
State state()
{
    if (!forced) return {};
    return {true, forcedLanguage};
}

void restore(const State& state)
{
    forced = state.forced;
    if (state.forced || !forcedLanguage.is_null()) forcedLanguage = state.language;
}

}  // namespace display_language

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

void force(const String& language)
{
    forced = true;
    forcedLanguage = language;
}

State state()
{
    return {forced, forcedLanguage};
}

void restore(const State& state)
{
    forced = state.forced;
    forcedLanguage = state.language;
}

}  // namespace display_language

#pragma once
// The program's language codes: two-letter ISO language names, except "br"
// (Portuguese as spoken in Brazil), "zh" (simplified Chinese), "zt" and
// "ztpc" (traditional Chinese).
//
// get_default_language: the language the player's system uses for messages,
// from the locale environment as POSIX orders it (LC_ALL, then LC_MESSAGES,
// then LANG; the first one set and not empty): "pt" gives "br"; Chinese gives
// "ztpc" when written in traditional characters (script Hant, or a Taiwan,
// Hong Kong or Macau locale without script Hans) and "zh" otherwise; "C",
// "POSIX" or no locale give "en".
// get_iso_code: the ISO name of a code for cultures and text shaping.
// is_language_forbidden: "zt" is never offered.
//
// Pure functions (get_default_language reads the environment); any thread.

#include <string>
#include <string_view>

namespace platform {

std::string get_default_language();
// The rule of get_default_language for one locale name ("de_CH.UTF-8").
std::string default_language_for_locale(std::string_view locale);
std::string get_iso_code(std::string_view language);
bool is_language_forbidden(std::string_view language);

}  // namespace platform

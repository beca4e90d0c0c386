#pragma once
// main_ (see platform/main_root_content.h): grouped numbers and short dates
// in the language of program::config. The culture follows the language: it
// is rebuilt only when the language differs from the one it was last built
// for (cultureString), from the language's ISO name (platform::get_iso_code),
// and is the invariant culture when ICU has no culture of that name.
//
// Main thread.

#include "core/string.h"
#include "framework/culture.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace main_ {

// The language the culture was last built for ("" at first) and the culture
// (the invariant one at first).
extern std::string cultureString;
extern std::shared_ptr<platform::Culture> culture;

void UpdateOSCulture(const String& language);
// -999 to 999 as plain digits (made once per thread and shared, as the HUD
// asks every frame); beyond, with the language's digit grouping.
String get_number(int32_t n);
// The language's short date of that moment (local time).
String get_date(std::chrono::system_clock::time_point date);

}  // namespace main_

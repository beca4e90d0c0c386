#pragma once
// main_::get_string: the localised text of a key, from the localisation
// asset of the global assets record in the language of program::config
// (LocalizationData::get_string: "*" + key for an absent key, digit-only
// keys unchanged). The formatted forms and the other display texts are
// platform/main_text.h's.

#include "core/string.h"

namespace main_ {

String get_string(const String& key);

}  // namespace main_

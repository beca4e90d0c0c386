#pragma once
// main_ (see platform/main_root_content.h): localised texts by key, and the
// display texts of keys, ranks, difficulties, player slots, frame counts and
// seeds, and two flags.
//
// Texts come from the localisation asset of the global assets record, in the
// language of program::config (LocalizationData::get_string: "*" + key for
// an absent key, digit-only keys unchanged). Formatting is composite
// formatting in the invariant culture (core/composite_format.h); a text that
// is no valid format for its arguments comes back unformatted.
//
// Main thread. get_string of a present key allocates nothing.

#include "core/composite_format.h"
#include "core/string.h"
#include "schema/keyboard_key_enum.h"
#include "schema/main_strings.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace main_ {

// get_string(key) is schema/main_strings.h's.
// A missing key gives the empty text.
String get_string_formatted(const String& key, std::span<const FormatArgument> arguments);
template <class... Arguments>
String get_string(const String& key, const Arguments&... arguments)
{
    const FormatArgument list[] = {FormatArgument(arguments)...};
    return get_string_formatted(key, list);
}

// The key's name: on platforms other than Windows the two Windows keys read
// "L SUPER"/"R SUPER" ("L COMMAND"/"R COMMAND" on Mac OS X) without a
// look-up; other keys read the text of "KEYBOARDKEYENUM_" + upper-cased key
// name, or that upper-cased name when the table lacks it.
String get_key_name(KeyboardKeyEnum key);
// "D", "C", "B", "A", "S" for 0 to 4; ArgumentOutOfRangeException otherwise.
String get_rank_name(int32_t rank);
// The text of the campaign difficulty mode's name at the index, clamped
// into the modes (InvalidOperationException when there are none).
String get_difficuly_name(int32_t index);
// "P1" to "P4" for slots 0 to 3; ArgumentOutOfRangeException otherwise.
String get_px_string_identifier(int32_t slot);
// A frame count at 60 frames a second: "TIME_M_S" with minutes and seconds
// below an hour, else "TIME_H_M_S" with hours, minutes and seconds.
String get_time_display(int32_t frames);
String get_survival_seed_display_string(int32_t seed);

// The language is one of the regional ones: "ja", "ko", "zh", "zt", "ztpc".
bool get_IsVelmora();
// The command line holds "-noonline".
bool get_NoOnline();
bool is_no_online(const std::vector<std::string>& commandLineArguments);
// The keyboard (4) after a keyboard press; otherwise the controller of
// player slot 0 when it has one, else 0 (main_player1_controller.cpp).
int32_t get_Player1ControllerId();

}  // namespace main_

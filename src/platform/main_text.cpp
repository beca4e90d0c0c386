/*
 * Builds display texts, mostly by turning a value into a localisation key and handing it to
 * get_string. With arguments, the header's template packs them into an array and passes it to
 * get_string_formatted, which looks the text up and fills it in. Key names try the localisation
 * table first and fall back to the enum's own name.
 */
#include "platform/main_text.h"

#include "core/exceptions.h"
#include "schema/global_assets_data.h"
#include "persistence/type_of.h"
#include "schema/main_root_content.h"
#include "framework/process_command_line.h"
#include "schema/configuration.h"
#include "schema/localization_data.h"

#include <SDL_platform.h>

#include <algorithm>
#include <iterator>

namespace main_ {

namespace {

// Changes ASCII letters only, whatever the locale, so the result is stable as part of a look-up
// key.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string key_value_name(KeyboardKeyEnum key)
{
    for (const EnumValue& value : type_of<KeyboardKeyEnum>()->enumValues)
        if (value.value == static_cast<int64_t>(key)) return value.name.str();
    // A value that the enum's type data doesn't list is named by its number, so get_key_name still
    // has something to show.
    return std::to_string(static_cast<int32_t>(key));
}

}  // namespace

String get_string_formatted(const String& key, std::span<const FormatArgument> arguments)
{
    if (key.is_null()) return String("");
    const String text = get_string(key);
    const std::optional<std::string> formatted = composite_format::try_format(text.view_or_empty(), arguments);
    return formatted ? String(*formatted) : text;
}

String get_key_name(KeyboardKeyEnum key)
{
    const std::string platform = SDL_GetPlatform();
    if ((key == KeyboardKeyEnum::LeftWindows || key == KeyboardKeyEnum::RightWindows) && platform != "Windows") {
        const char* side = key == KeyboardKeyEnum::LeftWindows ? "L " : "R ";
        return String(std::string(side) + (platform == "Mac OS X" ? "COMMAND" : "SUPER"));
    }
    const std::string name = upper(key_value_name(key));
    String text;
    // An entry that is present but null counts as absent, so the caller gets the upper-cased name
    // and not a null text.
    if (get_Globals()->localization.get_strict()->try_get_string(String("KEYBOARDKEYENUM_" + name), text) && !text.is_null()) return text;
    return String(name);
}

String get_rank_name(int32_t rank)
{
    static const char* const names[] = {"D", "C", "B", "A", "S"};
    if (rank < 0 || rank > 4) throw ArgumentOutOfRangeException("rank");
    return String(names[rank]);
}

String get_difficuly_name(int32_t index)
{
    const auto& modes = get_MetaGameConfig()->campaignDifficultyModeArray;
    if (modes.is_null() || modes.Length() == 0)
        throw InvalidOperationException("The meta-game configuration has no campaign difficulty mode.");
    // With three modes, index 7 becomes 2 and -1 becomes 0. The empty case has to be ruled out
    // first, as std::clamp needs its upper bound not to lie below the lower one.
    const int32_t clamped = std::clamp(index, 0, modes.Length() - 1);
    return get_string(modes[clamped]->Name());
}

String get_px_string_identifier(int32_t slot)
{
    if (slot < 0 || slot > 3) throw ArgumentOutOfRangeException("slot");
    return String("P" + std::to_string(slot + 1));
}

String get_time_display(int32_t frames)
{
    // For 219,900 frames: hours is 1, minutes is 61 - 60 = 1, and seconds is 3,665 - 61 * 60 = 5.
    // Integer division drops the part of a second left over.
    const int32_t hours = frames / 216000;
    const int32_t minutes = frames / 3600 - hours * 60;
    const int32_t seconds = frames / 60 - (frames / 3600) * 60;
    if (hours == 0) return get_string(String("TIME_M_S"), minutes, seconds);
    return get_string(String("TIME_H_M_S"), hours, minutes, seconds);
}

String get_survival_seed_display_string(int32_t seed)
{
    return String(std::to_string(seed));
}

bool get_IsVelmora()
{
    static const char* const regional[] = {"ja", "ko", "zh", "zt", "ztpc"};
    if (!program::config) return false;
    const String& language = program::config->currentLanguage;
    return !language.is_null() && std::any_of(std::begin(regional), std::end(regional), [&](const char* code) {
        return language.view_or_empty() == code;
    });
}

bool get_NoOnline()
{
    // The command line is searched once, at the first call, and that answer holds for the rest of
    // the process.
    static const bool noOnline = is_no_online(platform::process_command_line());
    return noOnline;
}

bool is_no_online(const std::vector<std::string>& commandLineArguments)
{
    return std::find(commandLineArguments.begin(), commandLineArguments.end(), "-noonline") != commandLineArguments.end();
}

}  // namespace main_

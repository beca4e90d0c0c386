/*
 * Translates between system locale names, the program's language codes and ISO names. A locale is
 * split into lower-case parts, the first is taken as the language, and for Chinese the later parts
 * decide the script.
 */
#include "framework/language_codes.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::string lower(std::string_view text)
{
    // Only ASCII letters change, so the result does not depend on the C locale.
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// "zh_Hant_TW.UTF-8@euro" -> {"zh", "hant", "tw"}, lower-cased.
std::vector<std::string> locale_parts(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the end to push the last part. An empty locale therefore still gives one
    // empty part, which keeps parts.front() valid.
    for (size_t i = 0; i <= locale.size(); ++i) {
        if (i == locale.size() || locale[i] == '_' || locale[i] == '-') {
            parts.push_back(lower(locale.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

bool is_traditional_chinese(const std::vector<std::string>& parts)
{
    // A script outranks a region, so a region is only noted while the search goes on: "zh_HK" is
    // traditional, "zh_Hans_HK" is not.
    bool traditionalRegion = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hans") return false;
        if (parts[i] == "hant") return true;
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") traditionalRegion = true;
    }
    return traditionalRegion;
}

}  // namespace

std::string default_language_for_locale(std::string_view locale)
{
    const std::vector<std::string> parts = locale_parts(locale);
    const std::string& language = parts.front();
    if (language.empty() || language == "c" || language == "posix") return "en";
    if (language == "pt") return "br";
    if (language == "zh") return is_traditional_chinese(parts) ? "ztpc" : "zh";
    return language;
}

std::string get_default_language()
{
    // An empty variable counts as unset: with LC_ALL empty and LANG "pt_BR.UTF-8" the result is
    // "br".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return default_language_for_locale(value);
    }
    return "en";
}

std::string get_iso_code(std::string_view language)
{
    if (language == "br") return "pt";
    if (language == "zh") return "zh-hans";
    if (language == "zt" || language == "ztpc") return "zh-hant";
    return std::string(language);
}

bool is_language_forbidden(std::string_view language)
{
    return language == "zt";
}

}  // namespace platform

#include "platform/main_culture.h"

#include "framework/language_codes.h"
#include "schema/configuration.h"

#include <array>

namespace main_ {

std::string cultureString;
std::shared_ptr<platform::Culture> culture = platform::Culture::invariant();

namespace {

void follow_current_language()
{
    UpdateOSCulture(program::config ? program::config->currentLanguage : String());
}

}  // namespace

void UpdateOSCulture(const String& language)
{
    const std::string_view code = language.view_or_empty();
    if (code == cultureString) return;
    std::shared_ptr<platform::Culture> found = platform::Culture::find(platform::get_iso_code(code));
    culture = found ? std::move(found) : platform::Culture::invariant();
    cultureString = std::string(code);
}

String get_number(int32_t n)
{
    if (n >= -999 && n <= 999) {
        // The HUD's counters ask for their numbers every frame: each small
        // number's text is made once per thread, not allocated per call.
        thread_local std::array<String, 1999> made;
        String& text = made[static_cast<size_t>(n + 999)];
        if (text.is_null()) text = String(std::to_string(n));
        return text;
    }
    follow_current_language();
    return String(culture->format_grouped_integer(n));
}

String get_date(std::chrono::system_clock::time_point date)
{
    follow_current_language();
    return String(culture->format_short_date(date));
}

}  // namespace main_

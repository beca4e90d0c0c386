#include "platform/main_culture.h"

#include "framework/language_codes.h"
#include "schema/configuration.h"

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
    if (n >= -999 && n <= 999) return String(std::to_string(n));
    follow_current_language();
    return String(culture->format_grouped_integer(n));
}

String get_date(std::chrono::system_clock::time_point date)
{
    follow_current_language();
    return String(culture->format_short_date(date));
}

}  // namespace main_

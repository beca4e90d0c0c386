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
        // The HUD's counters ask for their numbers every frame: the small
        // numbers' texts are made once per thread, all at the first call, so
        // a counter that moves on later allocates nothing.
        thread_local const std::array<String, 1999> made = [] {
            std::array<String, 1999> texts;
            for (int32_t i = 0; i < 1999; ++i) texts[static_cast<size_t>(i)] = String(std::to_string(i - 999));
            return texts;
        }();
        return made[static_cast<size_t>(n + 999)];
    }
    // Larger numbers (scores past 999) are formatted once per value and
    // culture into a small kept table, so a counter that stands still on the
    // HUD asks for the same text frame after frame without allocating.
    follow_current_language();
    struct Kept {
        int32_t number = 0;
        std::shared_ptr<platform::Culture> culture;  // held, so its address names it alone
        String text;
    };
    thread_local std::array<Kept, 32> kept;
    Kept& slot = kept[(static_cast<uint32_t>(n) * 2654435761u) >> 27];
    if (slot.culture != culture || slot.number != n || slot.text.is_null()) {
        slot.text = String(culture->format_grouped_integer(n));
        slot.number = n;
        slot.culture = culture;
    }
    return slot.text;
}

String get_date(std::chrono::system_clock::time_point date)
{
    follow_current_language();
    return String(culture->format_short_date(date));
}

}  // namespace main_

#pragma once
// Culture: how a language writes grouped numbers and short dates. The
// invariant culture is our own ("1,000", month/day/year with four-digit
// years); every other one comes from ICU's data for an ISO language name
// ("fr", "pt", "zh-hant").
//
// A culture keeps its prebuilt ICU formatters. Formatting is not
// synchronised: use a culture on one thread at a time (the shell uses them
// on the main thread). find and invariant may be called from any thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Culture {
public:
    static std::shared_ptr<Culture> invariant();
    // The culture of that ISO name, or null when ICU has no data for it.
    static std::shared_ptr<Culture> find(std::string_view isoName);

    ~Culture();
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    // "" for the invariant culture, else ICU's name ("zh_Hant").
    const std::string& name() const { return _name; }
    // n with the culture's digit grouping and no decimals.
    std::string format_grouped_integer(int32_t n);
    // The culture's short date of that moment in local time.
    std::string format_short_date(std::chrono::system_clock::time_point time);

private:
    struct Formatters;
    Culture(std::string name, std::unique_ptr<Formatters> formatters);

    std::string _name;
    std::unique_ptr<Formatters> _formatters;  // null for the invariant culture
};

}  // namespace platform

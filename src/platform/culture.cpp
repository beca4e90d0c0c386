/*
 * Formats whole numbers and short dates, either through ICU for a locale or by fixed invariant
 * rules. find opens both ICU formatters and returns null when it cannot supply a culture;
 * invariant makes a culture without formatters, and the format methods take the fixed path when
 * they see none. ICU writes UTF-16 into stack buffers, which to_utf8 converts, and a failure while
 * formatting raises FormatException.
 */
#include "platform/culture.h"

#include "core/exceptions.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include <ctime>

namespace platform {

struct Culture::Formatters {
    UNumberFormat* number = nullptr;
    UDateFormat* shortDate = nullptr;
    ~Formatters()
    {
        // Either handle can be null, because find may give up after opening just the first.
        if (number) unum_close(number);
        if (shortDate) udat_close(shortDate);
    }
};

namespace {

std::string grouped_invariant(int32_t n)
{
    // Widened to 64 bits because -2147483648 has no positive counterpart in 32 bits.
    const int64_t value = n;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string result = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets one with 6 left and one with 3 left, giving "1,234,567". The test on
        // i keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) result.push_back(',');
        result.push_back(digits[i]);
    }
    return result;
}

std::string to_utf8(const UChar* text, int32_t length)
{
    char buffer[256];
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Text that needs more than 256 bytes makes ICU report an overflow, which raises below. Text
    // of exactly 256 bytes succeeds without a terminator, so the result is built from the written
    // length.
    u_strToUTF8(buffer, sizeof buffer, &written, text, length, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not convert formatted text: ") + u_errorName(status));
    return std::string(buffer, static_cast<size_t>(written));
}

}  // namespace

Culture::Culture(std::string name, std::unique_ptr<Formatters> formatters)
    : _name(std::move(name)), _formatters(std::move(formatters))
{
}

// Defined here because destroying the unique_ptr needs the complete Formatters type.
Culture::~Culture() = default;

std::shared_ptr<Culture> Culture::invariant()
{
    return std::shared_ptr<Culture>(new Culture("", nullptr));
}

std::shared_ptr<Culture> Culture::find(std::string_view isoName)
{
    char locale[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag(isoName);
    uloc_forLanguageTag(tag.c_str(), locale, sizeof locale, nullptr, &status);
    // ICU can report success and still give an empty locale for a malformed tag, so both are
    // tested.
    if (U_FAILURE(status) || locale[0] == '\0') return nullptr;

    // ICU answers an unknown name with its root data: no culture has that name.
    status = U_ZERO_ERROR;
    UResourceBundle* data = ures_open(nullptr, locale, &status);
    if (data) ures_close(data);
    // The bundle was opened just for this status. Falling back to a parent locale gives a
    // different warning and is accepted, so a region without data of its own can use its
    // language's.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return nullptr;

    // Owned from the start, so an early return below closes whatever was opened.
    auto formatters = std::make_unique<Formatters>();
    status = U_ZERO_ERROR;
    formatters->number = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    unum_setAttribute(formatters->number, UNUM_MAX_FRACTION_DIGITS, 0);
    unum_setAttribute(formatters->number, UNUM_GROUPING_USED, 1);
    status = U_ZERO_ERROR;
    // The first style is the time's and the second the date's, so no time is shown; the null zone
    // means ICU's default time zone.
    formatters->shortDate = udat_open(UDAT_NONE, UDAT_SHORT, locale, nullptr, -1, nullptr, 0, &status);
    if (U_FAILURE(status)) return nullptr;
    return std::shared_ptr<Culture>(new Culture(locale, std::move(formatters)));
}

std::string Culture::format_grouped_integer(int32_t n)
{
    if (!_formatters) return grouped_invariant(n);
    UChar text[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_format(_formatters->number, n, text, 64, nullptr, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not format a number: ") + u_errorName(status));
    return to_utf8(text, length);
}

std::string Culture::format_short_date(std::chrono::system_clock::time_point time)
{
    if (!_formatters) {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
        std::tm local{};
        // Gives local time, so the day may differ from the UTC one. 4 March 2021 becomes
        // "03/04/2021".
        localtime_r(&seconds, &local);
        char text[32];
        std::strftime(text, sizeof text, "%m/%d/%Y", &local);
        return text;
    }
    UChar text[128];
    UErrorCode status = U_ZERO_ERROR;
    // UDate counts milliseconds since 1970, as a double.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const int32_t length =
        udat_format(_formatters->shortDate, static_cast<UDate>(milliseconds), text, 128, nullptr, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not format a date: ") + u_errorName(status));
    return to_utf8(text, length);
}

}  // namespace platform

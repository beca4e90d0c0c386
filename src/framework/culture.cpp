/*
 * Formats whole numbers and short dates in the manner of a culture. find turns an ISO name into an
 * ICU locale, copies its number symbols into an IntegerStyle and opens a date formatter; the
 * Culture owns both through its Formatters. A null Formatters marks the invariant culture, and the
 * two format methods branch on it: integers then use IntegerStyle's default values, and dates go
 * through strftime. Text from ICU arrives as UTF-16 and leaves through to_utf8, while failing ICU
 * calls end in a null culture within find or a FormatException.
 */
#include "framework/culture.h"

#include "core/exceptions.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <charconv>
#include <ctime>

namespace platform {

namespace {

// How a culture writes a whole number: its signs, digits and grouping, read
// once from ICU's number format so that formatting needs no ICU call.
struct IntegerStyle {
    std::string positivePrefix, positiveSuffix, negativePrefix = "-", negativeSuffix;
    std::string separator = ",";
    std::string digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The group nearest the end has primaryGroup digits, and those further left have
    // secondaryGroup. A primaryGroup of 0 turns grouping off.
    int32_t primaryGroup = 3;
    int32_t secondaryGroup = 3;
    int32_t minimumGroupingDigits = 1;  // digits left of the first separator
};

// Takes the length explicitly, so the text needs no terminator. A result above 256 bytes makes ICU
// report an overflow, which is raised here rather than cut short.
std::string to_utf8(const UChar* text, int32_t length)
{
    char buffer[256];
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(buffer, sizeof buffer, &written, text, length, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not convert formatted text: ") + u_errorName(status));
    return std::string(buffer, static_cast<size_t>(written));
}

// Read fills the buffer it is given and returns the length in UTF-16 units. A symbol longer than
// 64 units raises FormatException.
template <class Read>
std::string icu_text(Read read)
{
    UChar text[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = read(text, 64, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not read a number symbol: ") + u_errorName(status));
    return to_utf8(text, length);
}

// Copies everything out of the format, which stays the caller's to close.
IntegerStyle integer_style(const UNumberFormat* format)
{
    IntegerStyle style;
    const auto attribute = [&](UNumberFormatTextAttribute which) {
        return icu_text([&](UChar* text, int32_t size, UErrorCode* status) {
            return unum_getTextAttribute(format, which, text, size, status);
        });
    };
    const auto symbol = [&](UNumberFormatSymbol which) {
        return icu_text([&](UChar* text, int32_t size, UErrorCode* status) {
            return unum_getSymbol(format, which, text, size, status);
        });
    };
    style.positivePrefix = attribute(UNUM_POSITIVE_PREFIX);
    style.positiveSuffix = attribute(UNUM_POSITIVE_SUFFIX);
    style.negativePrefix = attribute(UNUM_NEGATIVE_PREFIX);
    style.negativeSuffix = attribute(UNUM_NEGATIVE_SUFFIX);
    style.separator = symbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
    style.digits[0] = symbol(UNUM_ZERO_DIGIT_SYMBOL);
    // ICU does not number the zero symbol next to those for one to nine, so they are listed;
    // others[i] belongs to digit i + 1.
    const UNumberFormatSymbol others[] = {UNUM_ONE_DIGIT_SYMBOL,   UNUM_TWO_DIGIT_SYMBOL,   UNUM_THREE_DIGIT_SYMBOL,
                                          UNUM_FOUR_DIGIT_SYMBOL,  UNUM_FIVE_DIGIT_SYMBOL,  UNUM_SIX_DIGIT_SYMBOL,
                                          UNUM_SEVEN_DIGIT_SYMBOL, UNUM_EIGHT_DIGIT_SYMBOL, UNUM_NINE_DIGIT_SYMBOL};
    for (int i = 0; i < 9; ++i) style.digits[i + 1] = symbol(others[i]);
    if (unum_getAttribute(format, UNUM_GROUPING_USED) == 0) {
        style.primaryGroup = 0;
    } else {
        style.primaryGroup = unum_getAttribute(format, UNUM_GROUPING_SIZE);
        const int32_t secondary = unum_getAttribute(format, UNUM_SECONDARY_GROUPING_SIZE);
        // Without a secondary size, groups repeat the primary one. This also keeps the divisor in
        // format_integer above zero whenever grouping is on.
        style.secondaryGroup = secondary > 0 ? secondary : style.primaryGroup;
        style.minimumGroupingDigits = std::max(1, unum_getAttribute(format, UNUM_MINIMUM_GROUPING_DIGITS));
    }
    return style;
}

std::string format_integer(const IntegerStyle& style, int32_t n)
{
    // Widened first because the smallest int32_t has no positive counterpart in 32 bits; here
    // -2147483648 negates to 2147483648.
    const int64_t value = n;
    char plain[16];
    const auto end = std::to_chars(plain, plain + sizeof plain, value < 0 ? -value : value).ptr;
    const auto count = static_cast<int32_t>(end - plain);
    // With groups of three and a minimum of 2, 1234 stays whole (4 < 5) while 12345 is split.
    const bool grouped = style.primaryGroup > 0 && count >= style.primaryGroup + style.minimumGroupingDigits;
    std::string text = value < 0 ? style.negativePrefix : style.positivePrefix;
    for (int32_t i = 0; i < count; ++i) {
        // Sizes 3 and 2 write 1234567 as 12,34,567: separators fall where 5 and 3 digits are left.
        // At the first digit 7 are left, which also fits the pattern, so i > 0 prevents a leading
        // separator.
        const int32_t left = count - i;  // digits from this one to the end
        if (grouped && i > 0 && left >= style.primaryGroup &&
            (left - style.primaryGroup) % style.secondaryGroup == 0)
            text += style.separator;
        text += style.digits[plain[i] - '0'];
    }
    text += value < 0 ? style.negativeSuffix : style.positiveSuffix;
    return text;
}

}  // namespace

struct Culture::Formatters {
    IntegerStyle integers;
    UDateFormat* shortDate = nullptr;
    ~Formatters()
    {
        // Null when udat_open failed or was never reached.
        if (shortDate) udat_close(shortDate);
    }
};

Culture::Culture(std::string name, std::unique_ptr<Formatters> formatters)
    : _name(std::move(name)), _formatters(std::move(formatters))
{
}

// Defined here, where Formatters is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
Culture::~Culture() = default;

std::shared_ptr<Culture> Culture::invariant()
{
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<Culture>(new Culture("", nullptr));
}

std::shared_ptr<Culture> Culture::find(std::string_view isoName)
{
    char locale[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag(isoName);
    uloc_forLanguageTag(tag.c_str(), locale, sizeof locale, nullptr, &status);
    if (U_FAILURE(status) || locale[0] == '\0') return nullptr;

    // ICU answers an unknown name with its root data: no culture has that name.
    status = U_ZERO_ERROR;
    // Opened only for its status. A region that falls back to its language gives a different
    // warning and is accepted.
    UResourceBundle* data = ures_open(nullptr, locale, &status);
    if (data) ures_close(data);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return nullptr;

    auto formatters = std::make_unique<Formatters>();
    // ICU calls do nothing when handed a failed status, so each stage starts from a clean one.
    status = U_ZERO_ERROR;
    UNumberFormat* number = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    // integer_style can throw, and the raw ICU handle has no owner to close it.
    try {
        formatters->integers = integer_style(number);
    } catch (...) {
        unum_close(number);
        throw;
    }
    unum_close(number);
    status = U_ZERO_ERROR;
    // The time style comes first, hence UDAT_NONE before UDAT_SHORT. The null zone selects ICU's
    // default time zone.
    formatters->shortDate = udat_open(UDAT_NONE, UDAT_SHORT, locale, nullptr, -1, nullptr, 0, &status);
    if (U_FAILURE(status)) return nullptr;
    return std::shared_ptr<Culture>(new Culture(locale, std::move(formatters)));
}

std::string Culture::format_grouped_integer(int32_t n)
{
    // Left at its member defaults, which write 1000 as "1,000" and -1000 as "-1,000".
    static const IntegerStyle invariantStyle;
    return format_integer(_formatters ? _formatters->integers : invariantStyle, n);
}

std::string Culture::format_short_date(std::chrono::system_clock::time_point time)
{
    if (!_formatters) {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
        std::tm local{};
        localtime_r(&seconds, &local);
        char text[32];
        std::strftime(text, sizeof text, "%m/%d/%Y", &local);
        return text;
    }
    UChar text[128];
    UErrorCode status = U_ZERO_ERROR;
    // UDate is a count of milliseconds since 1970, held as a double.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const int32_t length =
        udat_format(_formatters->shortDate, static_cast<UDate>(milliseconds), text, 128, nullptr, &status);
    if (U_FAILURE(status)) throw FormatException(std::string("Could not format a date: ") + u_errorName(status));
    return to_utf8(text, length);
}

}  // namespace platform

/*
 * Cuts, tests and recases UTF-8 text held as plain bytes. Cutting works on byte positions without
 * decoding, because a byte below 0x80 never occurs inside a multi-byte character. Trimming and
 * title casing instead step through the text with decode, advancing by the length it reports, and
 * consult the character tests and the case mappings. Title casing takes two passes: to_lower folds
 * the ASCII letters, then title_case rebuilds the words through append_utf8.
 */
#include "core/utils_text.h"

#include "core/exceptions.h"
#include "core/wrapping.h"

#include <algorithm>

namespace {

// What decode found at one position. The length is at least 1, so a loop that adds it always moves
// forward.
struct CodePoint {
    char32_t value;
    size_t length;  // bytes
};

// One UTF-8 code point at s[i]; a malformed byte reads as U+FFFD of length 1.
CodePoint decode(std::string_view s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Rejects a sequence cut off by the end of the text before the loop below reads past it; a
    // lead above 0xF4 would go beyond U+10FFFF.
    if (length == 0 || lead > 0xF4 || i + length > s.size()) return {0xFFFD, 1};
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for length 2, 3 or 4. For
    // 0xC3 0xA9 the value starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        // Consuming just the lead lets a valid character right after it still be read.
        if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    return {value, length};
}

// Uses the shortest form for the range of cp, six bits per continuation byte: 0x178 becomes 0xC0 |
// 5 = 0xC5, then 0x80 | 0x38 = 0xB8.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_white_space(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Returns a view into s, not a copy, so the result lives only as long as the text behind s.
// All-blank text gives an empty view.
std::string_view trim(std::string_view s)
{
    size_t start = 0;
    while (start < s.size()) {
        const CodePoint cp = decode(s, start);
        if (!is_white_space(cp.value)) break;
        start += cp.length;
    }
    size_t end = s.size();
    while (end > start) {
        // Decoding only works forwards, so back up over continuation bytes to the lead. For a
        // trailing no-break space, 0xC2 0xA0, lead moves from 0xA0 to 0xC2 and both bytes go.
        size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) --lead;
        const CodePoint cp = decode(s, lead);
        if (lead + cp.length != end || !is_white_space(cp.value)) break;
        end = lead;
    }
    return s.substr(start, end - start);
}

// ---- letter case for title casing (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic) ----

char32_t upper(char32_t cp)
{
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp == 0x131) return 'I';
    // This block mostly pairs a capital with the next code point; the excluded values do not fit
    // that pairing.
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x138 && cp != 0x149 && cp != 0x178 && cp != 0x17F) {
        // In these two runs the capital has the odd value: 0x13A gives 0x139, whereas elsewhere
        // 0x101 gives 0x100.
        const bool oddIsUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        const bool isLower = oddIsUpper ? (cp % 2 == 0) : (cp % 2 == 1);
        return isLower ? cp - 1 : cp;
    }
    // Final sigma, 0x3C2, shares the capital of 0x3C3; subtracting 0x20 would give 0x3A2, which is
    // no letter.
    if (cp >= 0x3B1 && cp <= 0x3C9) return cp == 0x3C2 ? 0x3A3 : cp - 0x20;
    if (cp == 0x3AC) return 0x386;
    if (cp >= 0x3AD && cp <= 0x3AF) return cp - 0x25;
    if (cp == 0x3CC) return 0x38C;
    if (cp == 0x3CD || cp == 0x3CE) return cp - 0x3F;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    return cp;
}

char32_t lower(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (cp == 0x130) return 'i';
    // Reuses the pairing in upper: cp is a capital when its successor maps back to it, so 0x139
    // becomes 0x13A. The capitals 0x178 and 0x130 have their partners elsewhere and are handled
    // above.
    if (cp >= 0x100 && cp <= 0x17F && upper(cp + 1) == cp) return cp + 1;
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
    if (cp == 0x386) return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A) return cp + 0x25;
    if (cp == 0x38C) return 0x3CC;
    if (cp == 0x38E || cp == 0x38F) return cp + 0x3F;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

// A letter counts as lower case when upper changes it; 0xDF is named because upper leaves it
// alone.
bool is_lowercase_letter(char32_t cp) { return upper(cp) != cp || cp == 0xDF; }

// Spaces, controls, punctuation and symbols end a word; letters, digits and
// marks do not.
bool is_word_separator(char32_t cp)
{
    if (cp < 0x80) return !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'));
    if (cp < 0xC0)
        return !(cp == 0xAA || cp == 0xB5 || cp == 0xBA || cp == 0xB2 || cp == 0xB3 || cp == 0xB9 ||
                 (cp >= 0xBC && cp <= 0xBE));
    if (cp == 0xD7 || cp == 0xF7) return true;
    // U+FFFD counts as a separator, so a malformed byte ends the word before it.
    return is_white_space(cp) || (cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) || cp == 0xFFFD;
}

bool is_letter(char32_t cp)
{
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (cp < 0xC0) return cp == 0xAA || cp == 0xB5 || cp == 0xBA;
    return !is_word_separator(cp) && !(cp >= 0x300 && cp <= 0x36F);  // combining marks are not letters
}

// Copies part of a word, lowered on request. Malformed bytes are copied raw, since encoding U+FFFD
// would put three bytes in place of one.
void append_cased(std::string& out, std::string_view s, bool toLower)
{
    for (size_t i = 0; i < s.size();) {
        const CodePoint cp = decode(s, i);
        if (toLower && cp.value != 0xFFFD)
            append_utf8(out, lower(cp.value));
        else
            out.append(s.substr(i, cp.length));
        i += cp.length;
    }
}

// Title casing of the invariant culture: the first letter of every word upper
// case; the rest of a word lower case unless it holds no lower-case letter (an
// acronym). An apostrophe inside a word does not start a new one ("It's").
std::string title_case(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const CodePoint first = decode(s, i);
        // Digits do not open a word, so the first letter after them is still raised: "3d" becomes
        // "3D".
        if (!is_letter(first.value)) {
            out.append(s.substr(i, first.length));
            i += first.length;
            continue;
        }
        append_utf8(out, upper(first.value));
        i += first.length;
        bool hasLowerCase = is_lowercase_letter(first.value);
        // The tail from here is held back until the word ends, because a lower-case letter
        // anywhere in it decides whether it is lowered.
        size_t lowercaseStart = i;
        while (i < s.size()) {
            const CodePoint cp = decode(s, i);
            if (is_letter(cp.value)) {
                hasLowerCase = hasLowerCase || is_lowercase_letter(cp.value);
                i += cp.length;
            } else if (s[i] == '\'') {
                // Tested before the separator check, which would end the word here. The part up to
                // and including the apostrophe is written now, and what follows is lowered
                // regardless: "O'NEIL" gives "O'neil".
                ++i;
                append_cased(out, s.substr(lowercaseStart, i - lowercaseStart), hasLowerCase);
                lowercaseStart = i;
                hasLowerCase = true;
            } else if (!is_word_separator(cp.value)) {
                i += cp.length;
            } else {
                break;
            }
        }
        append_cased(out, s.substr(lowercaseStart, i - lowercaseStart), hasLowerCase);
    }
    return out;
}

// Bytes of multi-byte characters have the top bit set and lie outside both letter ranges, whether
// char is signed or not, so they pass through unchanged.
std::string ascii_cased(std::optional<std::string_view> s, char from, char to, int delta)
{
    std::string out(s.value_or(std::string_view{}));
    for (char& c : out)
        if (c >= from && c <= to) c = static_cast<char>(c + delta);
    return out;
}

}  // namespace

namespace utils {

bool is_null_or_empty(std::optional<std::string_view> s) { return !s || s->empty(); }
bool is_not_null_or_empty(std::optional<std::string_view> s) { return !is_null_or_empty(s); }

bool is_null_or_whitespace(std::optional<std::string_view> s)
{
    if (!s) return true;
    // Asset paths ask this on every resolve: a text opening with a visible
    // ASCII character is not blank, and needs no decoding to know it.
    if (!s->empty()) {
        const auto first = static_cast<unsigned char>(s->front());
        if (first > 0x20 && first < 0x80) return false;
    }
    // Reached by text opening with white space, a control or a non-ASCII character; empty text
    // trims to empty and counts as blank.
    return trim(*s).empty();
}
bool is_not_null_or_whitespace(std::optional<std::string_view> s) { return !is_null_or_whitespace(s); }

bool starts_with(std::optional<std::string_view> s, std::optional<std::string_view> prefix)
{
    return s && prefix && s->starts_with(*prefix);
}

bool contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

std::string split_and_get(std::string_view s, char c, int32_t i)
{
    const auto n = static_cast<int32_t>(std::count(s.begin(), s.end(), c)) + 1;
    if (n == 1) return std::string(s);
    // Adding n once lets negative indices count from the end: with three pieces, -1 gives 2, the
    // last, and 4 gives 7 % 3 = 1. An index of -4 stays negative and is refused.
    int32_t index = wrapping_add(i, n);
    if (index < 0) throw IndexOutOfRangeException();
    index %= n;
    size_t start = 0;
    for (int32_t k = 0; k < index; ++k) start = s.find(c, start) + 1;
    // For the last piece find returns npos, and substr clips the huge count to the end of the
    // text.
    return std::string(s.substr(start, s.find(c, start) - start));
}

std::string split_and_get_last(std::string_view s, char c) { return split_and_get(s, c, -1); }

std::string split_and_remove_last(std::string_view s, char c)
{
    const size_t last = s.rfind(c);
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// Empty pieces are kept: "a; ;b" cut at ";" gives "a", "" and "b", and empty text gives one empty
// piece.
Array<std::string> split_and_trim(std::string_view s, char c)
{
    Array<std::string> pieces(static_cast<int32_t>(std::count(s.begin(), s.end(), c)) + 1);
    size_t start = 0;
    for (std::string& piece : pieces) {
        const size_t end = std::min(s.find(c, start), s.size());
        piece = std::string(trim(s.substr(start, end - start)));
        // After the last piece this lies one past the end, but there is exactly one piece more
        // than separators, so the loop stops before using it.
        start = end + 1;
    }
    return pieces;
}

std::string to_upper(std::optional<std::string_view> s) { return ascii_cased(s, 'a', 'z', -32); }
std::string to_lower(std::optional<std::string_view> s) { return ascii_cased(s, 'A', 'Z', 32); }
// Folding ASCII first means that ASCII acronyms are not kept: "NASA base" becomes "Nasa Base".
std::string to_title_case(std::optional<std::string_view> s) { return title_case(to_lower(s)); }

// "HELLO World" gives "Hello world"; text opening with a space or a non-ASCII letter gets no
// capital.
std::string to_sentence_case(std::optional<std::string_view> s)
{
    std::string text = to_lower(s);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string set_char(std::string_view s, int32_t i, char c)
{
    if (i < 0 || static_cast<size_t>(i) >= s.size()) throw IndexOutOfRangeException();
    std::string text(s);
    text[static_cast<size_t>(i)] = c;
    return text;
}

std::string remove_extension(std::string_view s)
{
    const size_t separator = s.find_last_of("/\\");
    const size_t componentStart = separator == std::string_view::npos ? 0 : separator + 1;
    const size_t dot = s.rfind('.');
    // A dot before the last separator belongs to a folder, so "a.b/c" stays whole, as does
    // "file.". "a.tar.gz" loses only ".gz", and ".txt" becomes empty.
    if (dot == std::string_view::npos || dot < componentStart || dot + 1 == s.size()) return std::string(s);
    return std::string(s.substr(0, dot));
}

std::string remove_from_end(std::string_view s, int32_t n)
{
    if (n < 0 || static_cast<size_t>(n) > s.size()) throw ArgumentOutOfRangeException("length");
    return std::string(s.substr(0, s.size() - static_cast<size_t>(n)));
}

std::string shorten_from_beginning(std::string_view s, int32_t n)
{
    if (n < 0) throw ArgumentOutOfRangeException("startIndex");
    if (static_cast<size_t>(n) >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

// Without a line feed the whole text is returned; a carriage return before the feed is kept.
std::string get_first_line(std::string_view s) { return std::string(s.substr(0, s.find('\n'))); }

std::string get_from_line(std::string_view s, int32_t n)
{
    size_t start = 0;
    // A zero or negative n skips the loop and gives the whole text.
    for (int32_t k = 0; k < n; ++k) {
        const size_t feed = s.find('\n', start);
        if (feed == std::string_view::npos) return std::string();
        start = feed + 1;
    }
    return std::string(s.substr(start));
}

}  // namespace utils

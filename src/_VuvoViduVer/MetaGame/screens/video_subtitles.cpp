/*
 * Converts between subtitle records and the text of a timing file. Reading cuts the text into
 * lines, looks for the next expected index, and takes the times and region from the two lines
 * after it; writing produces the same layout. Small helpers consume a string_view from the front,
 * so each one continues where the last stopped. Reading answers damage with a dropped subtitle or
 * a zero time, while writing throws on values the format cannot hold.
 */
#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"

#include "core/exceptions.h"
#include "core/utils_text.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace program {

namespace {

// A fixed ASCII set, so the result depends neither on the locale nor on the sign of char.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars accepts no plus sign, so one is removed first. The whole trimmed line must be used
// up: " +7" with a trailing carriage return gives 7, while "7a" gives nothing.
std::optional<int32_t> read_index(std::string_view line)
{
    line = trimmed(line);
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (line.empty() || error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return value;
}

// Reads digits into `value`; false when there are none or too many.
bool read_number(std::string_view& text, int32_t maxDigits, int32_t& value, int32_t& digits)
{
    value = 0;
    digits = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        // On failure the digits read so far are already consumed, so a caller must give up rather
        // than try again. The largest limit used is 7, which keeps the value well within 32 bits.
        if (++digits > maxDigits) return false;
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    return digits > 0;
}

// Consumes the character just when it matches, so a caller can try a comma and then a point at the
// same place.
bool skip(std::string_view& text, char expected)
{
    if (text.empty() || text.front() != expected) return false;
    text.remove_prefix(1);
    return true;
}

// The line is not trimmed: a space before a mark makes the text centred, and the writer relies on
// this.
VideoSubTitle::RegionEnum region_of(std::string_view firstTextLine)
{
    if (firstTextLine.empty()) return VideoSubTitle::RegionEnum::center;
    switch (firstTextLine.front()) {
    case '<': return VideoSubTitle::RegionEnum::left;
    case '>': return VideoSubTitle::RegionEnum::right;
    case '^': return VideoSubTitle::RegionEnum::scrolling;
    default: return VideoSubTitle::RegionEnum::center;
    }
}

constexpr int32_t dayMilliseconds = 24 * 60 * 60 * 1000;

std::string time_text(int32_t milliseconds)
{
    // The limit keeps the hours at two digits, so the result is exactly 12 characters, as the
    // fixed columns of the reader require. 3723045 gives "01:02:03,045".
    if (milliseconds < 0 || milliseconds >= dayMilliseconds)
        throw ArgumentException("A subtitle time must lie within one day.");
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d,%03d", milliseconds / 3600000, milliseconds / 60000 % 60,
                  milliseconds / 1000 % 60, milliseconds % 1000);
    return text;
}

// The region's mark; a centre text that starts with another region's mark
// gets a space before it.
std::string marked(VideoSubTitle::RegionEnum region, const std::string& text)
{
    switch (region) {
    case VideoSubTitle::RegionEnum::left: return "<" + text;
    case VideoSubTitle::RegionEnum::right: return ">" + text;
    case VideoSubTitle::RegionEnum::scrolling: return "^" + text;
    default: break;
    }
    // A centred "<b" is written as " <b"; without the space it would be read back as a left
    // subtitle.
    if (region_of(text) != VideoSubTitle::RegionEnum::center) return " " + text;
    return text;
}

}  // namespace

std::string write_video_subtitles(const std::vector<VideoSubTitleLine>& subtitles)
{
    std::string file;
    int32_t index = 0;
    for (const VideoSubTitleLine& subtitle : subtitles) {
        // A break would spill the text onto a further line, which the reader could take for the
        // next index.
        if (subtitle.text.find_first_of("\r\n") != std::string::npos)
            throw ArgumentException("A subtitle's text is one line.");
        file += std::to_string(++index) + "\n" + time_text(subtitle.start) + " --> " + time_text(subtitle.end) + "\n" +
                marked(subtitle.region, subtitle.text) + "\n\n";
    }
    return file;
}

int32_t read_subtitle_time(std::string_view text)
{
    text = trimmed(text);
    int32_t hours = 0, minutes = 0, seconds = 0, digits = 0;
    // One digit is enough for a field, so "1:2:3" reads as 3723000. An hour of 24 gives 0.
    if (!read_number(text, 2, hours, digits) || hours > 23 || !skip(text, ':')) return 0;
    if (!read_number(text, 2, minutes, digits) || minutes > 59 || !skip(text, ':')) return 0;
    if (!read_number(text, 2, seconds, digits) || seconds > 59) return 0;
    int32_t milliseconds = 0;
    if (!text.empty()) {
        if (!skip(text, ',') && !skip(text, '.')) return 0;
        int32_t fraction = 0;
        if (!read_number(text, 7, fraction, digits) || !text.empty()) return 0;
        // A fraction of a second in `digits` decimals, truncated to milliseconds.
        for (; digits < 3; ++digits) fraction *= 10;
        // The digit count matters because leading zeros are lost in the value: "5" becomes 500,
        // "05" becomes 50 and "1234567" becomes 123.
        for (; digits > 3; --digits) fraction /= 10;
        milliseconds = fraction;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

std::vector<VideoSubTitle> read_video_subtitles(std::string_view fileText, std::string_view videoName)
{
    std::vector<std::string_view> lines;
    for (size_t from = 0;;) {
        const size_t feed = fileText.find('\n', from);
        // The piece after the last line feed is stored too, so a final line without a line feed is
        // still read.
        lines.push_back(fileText.substr(from, feed == std::string_view::npos ? std::string_view::npos : feed - from));
        if (feed == std::string_view::npos) break;
        from = feed + 1;
    }
    const std::string prefix = utils::to_upper(videoName) + "_";
    std::vector<VideoSubTitle> subtitles;
    int32_t read = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<int32_t> index = read_index(lines[i]);
        if (!index || *index != read + 1) continue;
        // Counted before the timing line is checked, so a dropped subtitle still uses up its
        // number and later ones keep their keys.
        read += 1;
        constexpr size_t timingLength = 29;
        // The short line is not skipped here; the loop looks at it next as a possible index line.
        if (i + 1 >= lines.size() || lines[i + 1].size() < timingLength) continue;  // dropped, numbering goes on
        if (i + 2 >= lines.size()) break;                                        // the file ends after the timing
        VideoSubTitle subtitle;
        // The five characters between the two times are not examined.
        subtitle.start = read_subtitle_time(lines[i + 1].substr(0, 12));
        subtitle.end = read_subtitle_time(lines[i + 1].substr(17, 12));
        subtitle.stringId = String(prefix + std::to_string(*index));
        subtitle.region = region_of(lines[i + 2]);
        subtitles.push_back(std::move(subtitle));
        // Steps over the timing and text lines, so a text that is just the number "3" is not
        // mistaken for an index. Further text lines are searched like any other.
        i += 2;
    }
    return subtitles;
}

const char* region_node_name(VideoSubTitle::RegionEnum region)
{
    switch (region) {
    case VideoSubTitle::RegionEnum::left: return "left";
    case VideoSubTitle::RegionEnum::right: return "right";
    case VideoSubTitle::RegionEnum::scrolling: return "scrolling";
    default: return "center";
    }
}

}  // namespace program

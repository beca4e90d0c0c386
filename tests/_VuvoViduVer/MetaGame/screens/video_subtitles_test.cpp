// The subtitle timing reader: file texts to subtitle lists, the time forms,
// damaged files, and when a subtitle shows; the writer's files read back.
#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"

#include "core/exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using program::VideoSubTitle;
using Region = VideoSubTitle::RegionEnum;

// One subtitle the reader should return. Times are whole milliseconds, and id is compared as text
// with the subtitle's stringId.
struct Expected {
    int32_t start, end;
    const char* id;
    Region region;
};

// Reads the text under the name "intro", which comes back upper-cased in the ids: INTRO_1,
// INTRO_2. The size is asserted first because the loop indexes both lists by the same i. A failed
// ASSERT leaves only this helper, so a caller looping over cases goes on to the next one.
void expect_subtitles(const std::string& text, const std::vector<Expected>& expected)
{
    const auto read = program::read_video_subtitles(text, "intro");
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].start, expected[i].start);
        EXPECT_EQ(read[i].end, expected[i].end);
        EXPECT_EQ(read[i].stringId.str(), expected[i].id);
        EXPECT_EQ(read[i].region, expected[i].region);
    }
}

TEST(VideoSubtitles, FileTextsToSubtitleLists)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> expected;
    };
    // The second start, 00:01:02,500, is 60000 + 2000 + 500 = 62500 ms. The "<" before "Left"
    // picks the left region.
    const std::string two = "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:01:02,500 --> 00:01:04,000\n<Left\n";
    std::string crlf;
    // The same text with "\r\n" line ends must give the same list, so a stray "\r" may not upset
    // the index, the times or the region.
    for (char c : two) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<Expected> twoRead = {{1000, 2000, "INTRO_1", Region::center}, {62500, 64000, "INTRO_2", Region::left}};
    // The first character of the text picks the region: "<" left, ">" right, "^" scrolling, and
    // anything else, or no text at all, center. The reader waits for the next number in sequence,
    // so an id always matches its index. 4294967297 is 2^32 + 1 and would pass for index 1 if it
    // were cut to 32 bits. The NUL case gives its length, 2 + 30 + 3 = 35 bytes, because a string
    // built from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"line feeds", two, twoRead},
        {"carriage returns too", crlf, twoRead},
        {"regions from the first text character",
         "1\n00:00:00,000 --> 00:00:01,000\n>r\n2\n00:00:00,000 --> 00:00:01,000\n^s\nmore text\n3\n00:00:00,000 --> "
         "00:00:01,000\n\n",
         {{0, 1000, "INTRO_1", Region::right}, {0, 1000, "INTRO_2", Region::scrolling}, {0, 1000, "INTRO_3", Region::center}}},
        {"3 before 2: 3 passed over, 2 read, a later 3 read",
         "1\n00:00:01,000 --> 00:00:02,000\na\n3\n00:00:09,000 --> 00:00:10,000\nx\n2\n00:00:03,000 --> 00:00:04,000\nb\n3\n"
         "00:00:05,000 --> 00:00:06,000\nc\n",
         {{1000, 2000, "INTRO_1", Region::center}, {3000, 4000, "INTRO_2", Region::center}, {5000, 6000, "INTRO_3", Region::center}}},
        {"a gap ends the file's subtitles",
         "1\n00:00:01,000 --> 00:00:02,000\na\n3\n00:00:03,000 --> 00:00:04,000\nb\n4\n00:00:05,000 --> 00:00:06,000\nc\n",
         {{1000, 2000, "INTRO_1", Region::center}}},
        {"signed index with white space", " +1 \r\n00:00:01,000 --> 00:00:02,000\na\n", {{1000, 2000, "INTRO_1", Region::center}}},
        {"a short timing line drops its subtitle, the numbering goes on",
         "1\n00:00:01,000 --> 00:00:02\na\n2\n00:00:03,000 --> 00:00:04,000\nb\n", {{3000, 4000, "INTRO_2", Region::center}}},
        {"a file ending after a timing line", "1\n00:00:01,000 --> 00:00:02,000", {}},
        {"a file ending after an index", "1\n00:00:01,000 --> 00:00:02,000\na\n2", {{1000, 2000, "INTRO_1", Region::center}}},
        {"an index overflowing 32 bits is no index", "4294967297\n00:00:01,000 --> 00:00:02,000\na\n", {}},
        {"NUL bytes are text", std::string("1\n00:00:01,000 --> 00:00:02,000\n\0a\n", 35),
         {{1000, 2000, "INTRO_1", Region::center}}},
        {"unreadable times are 0", "1\nab:cd:ef,ghi --> 00:00:02,000\na\n", {{0, 2000, "INTRO_1", Region::center}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_subtitles(c.text, c.expected);
    }
}

TEST(VideoSubtitles, TimeFormsInWholeMilliseconds)
{
    // A dot works like the comma. Fraction digits count by place, so ",5" is 500 ms, and digits
    // past the third are cut: ",2345" gives 234. A minute of 60, a wrong separator or an empty
    // text makes the whole time 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"00:01:02,500", 62500}, {"00:01:02.500", 62500}, {"01:00:00,001", 3600001}, {" 00:00:02 ", 2000},
        {"00:00:01,5", 1500},    {"00:00:01,2345", 1234}, {"00:60:00,000", 0},       {"00:00:01;000", 0},
        {"", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(program::read_subtitle_time(text), expected) << text;
}

TEST(VideoSubtitles, TheWritersFilesReadBackWithTheirTimesAndRegions)
{
    using Line = program::VideoSubTitleLine;
    // 3600001 is 01:00:00,001, and 86399999 is 23:59:59,999, the last millisecond of a day. The
    // last two texts could be mistaken for syntax: "<not left" must still read back as center, and
    // a text of just "3" must not disturb the numbering.
    const std::string file = program::write_video_subtitles({{0, 1500, Region::center, "Dawn"},
                                                             {1500, 62500, Region::left, "Left"},
                                                             {3600001, 86399999, Region::scrolling, ""},
                                                             {10, 20, Region::center, "<not left"},
                                                             {30, 40, Region::right, "3"}});
    // The first 40 characters are 2 for the index line, 30 for the times, 6 for "Dawn" with its
    // blank line, and 2 for the next index.
    EXPECT_EQ(file.substr(0, 40), "1\n00:00:00,000 --> 00:00:01,500\nDawn\n\n2\n");
    expect_subtitles(file, {{0, 1500, "INTRO_1", Region::center},
                            {1500, 62500, "INTRO_2", Region::left},
                            {3600001, 86399999, "INTRO_3", Region::scrolling},
                            {10, 20, "INTRO_4", Region::center},
                            {30, 40, "INTRO_5", Region::right}});
    EXPECT_EQ(program::write_video_subtitles({}), "");
    // Refused are a negative time, an end of 86400000 (24 hours, one past the largest time written
    // above), and a line feed or carriage return inside the text, which would break the line-based
    // format.
    for (const Line& bad : {Line{-1, 0, Region::center, ""}, Line{0, 86400000, Region::center, ""},
                            Line{0, 1, Region::center, "two\nlines"}, Line{0, 1, Region::center, "cr\r"}})
        EXPECT_THROW(program::write_video_subtitles({bad}), ArgumentException) << bad.start << " " << bad.end << " " << bad.text;
}

TEST(VideoSubtitles, ShownStrictlyInsideItsTimes)
{
    // Both ends are excluded, so where one subtitle ends at the moment another starts, neither
    // shows at exactly that moment. The time asked about may hold a fraction of a millisecond.
    VideoSubTitle subtitle;
    subtitle.start = 1000;
    subtitle.end = 2000;
    EXPECT_FALSE(subtitle.is_shown_at(1000));
    EXPECT_TRUE(subtitle.is_shown_at(1000.5));
    EXPECT_TRUE(subtitle.is_shown_at(1999.9));
    EXPECT_FALSE(subtitle.is_shown_at(2000));
}

}  // namespace

#pragma once
// The subtitles of a cut-scene video: the reader of its timing file (the
// SubRip layout, a subset) and the question of which ones show at a time.
//
// The file is cut into lines at each line feed only (a carriage return stays
// at the end of its line, where the number and time readers pass over it).
// A subtitle is an index line equal to the number of subtitles read so far
// + 1, a timing line (start in characters 0-11, end in 17-28, each
// "hh:mm:ss,mmm" or with a point before the milliseconds; a time that does
// not read is 0) and a first text line whose first character picks the
// region ("<" left, ">" right, "^" scrolling, else centre). Any other line
// is passed over, so one gap in the numbering ends the file's subtitles. The
// shown text is not in the file: it is the localisation of the video name in
// upper case, "_" and the index.
//
// Damaged files never fail: a timing line shorter than 29 characters drops
// its subtitle (the numbering goes on), a file ending after an index or a
// timing line drops that last one, an index that overflows 32 bits is no
// index. A subtitle shows strictly between its start and its end.
//
// The writer lays subtitles out the way the reader takes them, numbered
// from 1, each with its region's mark before its text line.
//
// Any thread; no state.

#include "core/string.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace program {

struct VideoSubTitle {
    enum class RegionEnum : int32_t { center = 0, left = 1, right = 2, scrolling = 3 };

    int32_t start = 0;  // milliseconds
    int32_t end = 0;    // milliseconds
    String stringId;    // localisation key
    RegionEnum region = RegionEnum::center;

    bool is_shown_at(double milliseconds) const { return start < milliseconds && milliseconds < end; }
};

std::vector<VideoSubTitle> read_video_subtitles(std::string_view fileText, std::string_view videoName);

// One subtitle as its file holds it: its times, its region and the text
// line a reader of the file sees (the game shows the localised text).
struct VideoSubTitleLine {
    int32_t start = 0;  // milliseconds
    int32_t end = 0;    // milliseconds
    VideoSubTitle::RegionEnum region = VideoSubTitle::RegionEnum::center;
    std::string text;  // one line
};

// The timing file of `subtitles`, in their order. A time outside 0 to
// 23:59:59,999 or a text holding a line break raises ArgumentException.
std::string write_video_subtitles(const std::vector<VideoSubTitleLine>& subtitles);

// "hh:mm:ss,mmm" (or ".mmm") with white space around, in whole
// milliseconds; 0 when it does not read.
int32_t read_subtitle_time(std::string_view text);

// The region's node name in the subtitle layout ("center", "left", "right",
// "scrolling").
const char* region_node_name(VideoSubTitle::RegionEnum region);

}  // namespace program

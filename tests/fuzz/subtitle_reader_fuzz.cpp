// libFuzzer target of the subtitle timing reader: every input is a ".srt"
// file of the data folder's videos as a damaged or hostile data folder may
// hold it. Reading never fails; each subtitle kept has the next index of the
// numbering (so no more subtitles than a third of the lines), a key made of
// the video name and that index, and times no reader step made negative.

#include "fuzz_support.h"
#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto subtitles = program::read_video_subtitles(text, "intro");
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    fuzz::check(subtitles.size() <= lines / 3, "more subtitles than a third of the lines");
    int32_t previous = 0;
    for (const auto& subtitle : subtitles) {
        const std::string& id = subtitle.stringId.str();
        fuzz::check(id.starts_with("INTRO_"), "a key without the video's name");
        const int32_t index = std::stoi(id.substr(6));
        fuzz::check(index > previous, "indices out of order");
        previous = index;
        fuzz::check(subtitle.start >= 0 && subtitle.end >= 0, "a negative time");
    }
    return 0;
}

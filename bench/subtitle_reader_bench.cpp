// The subtitle reader (`program::read_video_subtitles`) on a file of 2,000
// subtitles as the product's writer lays them out (a number, a timing line, a
// text line of some 40 characters, the blank separator; every fourth
// region-marked), against splitting the same text into lines, one string a
// line. Goal: at most 2x. Figures: callgrind instructions a file (release
// build, one iteration, --collect-atstart=no, --toggle-collect on
// 'program::read_video_subtitles*' and
// 'BM_SubtitleReaderReferenceLineSplit*', the file made before either).
// Latest: the reader 3,406,000 (about 1,700 a subtitle: its lines as views,
// the index and both times read, the key made), the line split 2,189,000:
// 1.56x.

#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t subtitleCount = 2000;

const std::string& subtitle_file()
{
    static const std::string file = [] {
        std::vector<program::VideoSubTitleLine> lines;
        for (int32_t i = 0; i < subtitleCount; ++i) {
            program::VideoSubTitleLine line;
            line.start = i * 2000;
            line.end = i * 2000 + 1500;
            line.region = static_cast<program::VideoSubTitle::RegionEnum>(i % 4);
            line.text = "The words of subtitle " + std::to_string(i) + " as the writer has them";
            lines.push_back(std::move(line));
        }
        return program::write_video_subtitles(lines);
    }();
    return file;
}

}  // namespace

static void BM_SubtitleReader(benchmark::State& state)
{
    const std::string& file = subtitle_file();
    for (auto _ : state) {
        std::vector<program::VideoSubTitle> subtitles = program::read_video_subtitles(file, "opening");
        if (subtitles.size() != static_cast<size_t>(subtitleCount)) state.SkipWithError("the file did not read whole");
        benchmark::DoNotOptimize(subtitles.data());
    }
    state.SetItemsProcessed(state.iterations() * subtitleCount);
}
BENCHMARK(BM_SubtitleReader);

static void BM_SubtitleReaderReferenceLineSplit(benchmark::State& state)
{
    const std::string& file = subtitle_file();
    for (auto _ : state) {
        std::vector<std::string> lines;
        for (size_t from = 0;;) {
            const size_t feed = file.find('\n', from);
            lines.emplace_back(std::string_view(file).substr(from, feed == std::string::npos ? std::string::npos : feed - from));
            if (feed == std::string::npos) break;
            from = feed + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * subtitleCount);
}
BENCHMARK(BM_SubtitleReaderReferenceLineSplit);

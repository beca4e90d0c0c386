// The credits layout of a 40-section table of 1,200 entries (titles of one
// line, texts of three, every fifth text of seven lines cut into blocks),
// beside the reference: splitting the same texts into their lines, looked up
// the same way. The layout's own work on top of the look-ups and the lines is
// the placing of the blocks and the copies of their texts.
//
// Figures (release build, a machine at a load of about 15, 0.2 s each):
// BM_CreditsLayout about 0.26 ms, BM_CreditsTextsSplitIntoLines about
// 0.81 ms, so the layout takes about 0.3x the reference (goal at most 4x):
// the reference makes a text per line, the layout one per block. To be
// measured again on a quiet machine, with callgrind. The scrolling tick
// itself is shown allocation-free by
// tests/_VuvoViduVer/MetaGame/credits_screen_test.cpp.

#include "_VuvoViduVer/MetaGame/credits_layout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct CreditsTable {
    std::map<std::string, String> texts;

    CreditsTable()
    {
        char key[48];
        for (int section = 0; section < 40; ++section) {
            std::snprintf(key, sizeof key, "CREDITS_SECTION_%03d", section);
            texts[key] = String("Section " + std::to_string(section));
            for (int entry = 1; entry <= 30; ++entry) {
                std::snprintf(key, sizeof key, "CREDITS_SECTION_%03d_%03d", section, entry);
                std::string text = entry % 2 == 1 ? "Title" : "First name\nSecond name\nThird name";
                if (entry % 10 == 0) text += "\nFourth\nFifth\nSixth\nSeventh";
                texts[key] = String(text);
            }
        }
    }
    bool lookup(const String& key, String& text) const
    {
        const auto found = texts.find(std::string(key.view_or_empty()));
        if (found == texts.end()) return false;
        text = found->second;
        return true;
    }
};

std::array<program::CreditsTemplate_s, static_cast<size_t>(program::CreditsTemplateEnum::count)> templates()
{
    std::array<program::CreditsTemplate_s, static_cast<size_t>(program::CreditsTemplateEnum::count)> result;
    result.fill(program::CreditsTemplate_s{1.0f, 120.0f});
    return result;
}

}  // namespace

static void BM_CreditsLayout(benchmark::State& state)
{
    const CreditsTable table;
    const auto styles = Array<std::shared_ptr<ExtrasScreenData::CreditsStyle>>{std::make_shared<ExtrasScreenData::CreditsStyle>()};
    const auto shapes = templates();
    for (auto _ : state) {
        const program::CreditsLayout_s layout =
            program::layout_credits([&](const String& key, String& text) { return table.lookup(key, text); }, styles, shapes);
        benchmark::DoNotOptimize(layout.totalHeight);
    }
}
BENCHMARK(BM_CreditsLayout);

static void BM_CreditsTextsSplitIntoLines(benchmark::State& state)
{
    const CreditsTable table;
    char key[48];
    for (auto _ : state) {
        std::vector<std::string> lines;
        String text;
        for (int section = 0;; ++section) {
            std::snprintf(key, sizeof key, "CREDITS_SECTION_%03d", section);
            if (!table.lookup(String(std::string(key)), text)) break;
            for (int entry = 1;; ++entry) {
                std::snprintf(key, sizeof key, "CREDITS_SECTION_%03d_%03d", section, entry);
                if (!table.lookup(String(std::string(key)), text)) break;
                const std::string_view all = text.view_or_empty();
                for (size_t start = 0;;) {
                    const size_t end = all.find('\n', start);
                    lines.emplace_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                    if (end == std::string_view::npos) break;
                    start = end + 1;
                }
            }
        }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_CreditsTextsSplitIntoLines);

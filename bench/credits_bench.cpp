// The credits layout of a 40-section table of 1,200 entries (one-line titles,
// three-line texts, every fifth of seven lines cut into blocks), against
// splitting the same texts into lines, looked up the same way; goal: at most
// 4x. BM_CreditsScrollTick: the credits screen over that table on the
// main-menu stack, scrolling: per iteration 600 ticks of input poll and
// update (allocation-free, as credits_screen_test.cpp shows); its
// instructions from callgrind with --toggle-collect='BM_CreditsScrollTick(*',
// a 1-iteration run against runs of 1 and 5, so the set-up cancels.
// Latest (release build, three repetitions of 0.5 s at a load of about 12):
// the layout 0.49 ms against 0.48 ms, 1.0x; the scroll about 177,000
// instructions a tick (about 23 us), growing with the table, as every block
// is visited on screen or not.

#include "menu_session.h"

#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/save_game.h"
#include "support/asset_test_records.h"
#include "support/credits_assets.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

namespace {

constexpr int scrollTicksPerIteration = 600;

// The credits screen over the same table on the main-menu stack, in its
// scrolling part, with no pad pressed.
struct CreditsScene {
    CreditsScene()
    {
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        test_support::install_credits_assets(root);
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& [key, text] : CreditsTable().texts) texts.emplace_back(key, std::string(text.view_or_empty()));
        root.add_texts("en", texts);
        pads = &start_menu_session();
        credits = std::make_shared<program::CreditsScreen>();
        program::mainMenu.add_screen(credits);
        input::update(true);
        program::mainMenu.update();
        credits->part = 1;
    }
    ~CreditsScene() { program::mainMenu.remove_all_screens(); }

    InstalledRootContent root;
    ScriptedInputDevices* pads = nullptr;
    std::shared_ptr<program::CreditsScreen> credits;
};

}  // namespace

// Each iteration scrolls the first 600 ticks of the table again.
static void BM_CreditsScrollTick(benchmark::State& state)
{
    CreditsScene scene;
    for (auto _ : state) {
        scene.credits->creditsCurrentOffset = 0;
        for (int tick = 0; tick < scrollTicksPerIteration; ++tick) {
            input::update(true);
            program::mainMenu.update();
        }
        benchmark::DoNotOptimize(scene.credits->creditsCurrentOffset);
    }
    state.SetItemsProcessed(state.iterations() * scrollTicksPerIteration);
}
BENCHMARK(BM_CreditsScrollTick);

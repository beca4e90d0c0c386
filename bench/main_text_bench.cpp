// The shell's text paths: main_::get_number (grouped, in the language's
// culture) next to ICU formatting the same numbers with one prebuilt
// formatter and converting them to UTF-8 (the floor: main_ should stay
// within 1.2x of it), and main_::get_string of a present key, which must not
// allocate (the "allocations" counter).
// Latest: about 1.0x; get_string 0 allocations.

#include "platform/main_culture.h"
#include "platform/main_text.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"

#include <benchmark/benchmark.h>

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <string>

namespace {

// Numbers beyond the plain range, as scores are.
int32_t number_at(int64_t i)
{
    return static_cast<int32_t>(1000 + (i * 7919) % 5'000'000);
}

struct TextFixture {
    TextFixture() { test_support::install_asset_record_model(); }
};

void BM_Main_GetNumber_German(benchmark::State& state)
{
    static TextFixture installed;
    InstalledRootContent root;
    program::config->currentLanguage = "de";
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(main_::get_number(number_at(i++)));
}
BENCHMARK(BM_Main_GetNumber_German);

void BM_Icu_PrebuiltFormatter_German(benchmark::State& state)
{
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, "de", nullptr, &status);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
    int64_t i = 0;
    for (auto _ : state) {
        UChar text[64];
        status = U_ZERO_ERROR;
        const int32_t length = unum_format(format, number_at(i++), text, 64, nullptr, &status);
        char utf8[256];
        int32_t written = 0;
        u_strToUTF8(utf8, sizeof utf8, &written, text, length, &status);
        benchmark::DoNotOptimize(std::string(utf8, static_cast<size_t>(written)));
    }
    unum_close(format);
}
BENCHMARK(BM_Icu_PrebuiltFormatter_German);

void BM_Main_GetString_PresentKey(benchmark::State& state)
{
    static TextFixture installed;
    InstalledRootContent root;
    root.add_texts("en", {{"BTN_BACK", "Back"}});
    const String key("BTN_BACK");
    main_::get_string(key);
    AllocationCounter counter;
    for (auto _ : state) benchmark::DoNotOptimize(main_::get_string(key));
    state.counters["allocations"] = static_cast<double>(counter.count());
}
BENCHMARK(BM_Main_GetString_PresentKey);

}  // namespace

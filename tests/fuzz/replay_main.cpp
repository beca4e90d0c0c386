// Runs a fuzz target over stored inputs without libFuzzer, so that the seed
// corpus and the past findings are ordinary tests of the test command. Every
// target links into this one program: one binary per target made the
// sanitizer tree many gigabytes larger.
// Usage: fuzz_replay <target> <file or folder>...; every file of a folder is
// one input, in name order. Each input's path goes to stderr before it runs, so a
// failure names it. No input at all is a failure too: a corpus that was
// never written must not pass for a clean one.
//
// As under tools/fuzz.sh (libFuzzer's -rss_limit_mb=2048, which also bounds
// one allocation), a single allocation of more than 2 GiB is a finding, even
// where the system would grant it untouched.

#include "../support/alloc_counter.h"
#include "replay_targets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr size_t allocationLimit = size_t{2048} << 20;

std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& argument)
{
    if (!std::filesystem::is_directory(argument)) return {argument};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argument))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    const replay_targets::Entry target = argc > 1 ? replay_targets::find(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...; the targets:\n%s",
                     replay_targets::names().c_str());
        return 2;
    }
    size_t replayed = 0;
    for (int i = 2; i < argc; ++i) {
        for (const std::filesystem::path& path : inputs_of(argv[i])) {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", path.c_str());
            target(bytes.data(), bytes.size());
            if (thread_largest_allocation() > allocationLimit) {
                std::fprintf(stderr, "finding: an allocation of %zu bytes\n", thread_largest_allocation());
                return 1;
            }
            ++replayed;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs\n", replayed);
    return replayed == 0 ? 1 : 0;
}

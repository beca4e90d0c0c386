// libFuzzer target of the loopback store's achievement and leaderboard
// files: each input is written as user 5's achievements file and as the
// board "stage", which are then read, unlocked into and uploaded to.
// Whatever the files hold, nothing escapes; a board reads best first with
// ranks from 1; user 5's upload stands on the board afterwards.

#include "fuzz_support.h"
#include "store/loopback/store_files.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::loopback;
    static const TempFolder save;
    static StoreFiles files(save.path().string());
    const std::filesystem::path folder = save.path() / "LoopbackStore";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"achievements-5", "board-7374616765"})  // "stage" in hex
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    files.achievements(5);
    fuzz::check(files.unlock_achievement(5, "18") && files.achievements(5).count("18") == 1, "an achievement not kept");
    if (const auto entries = files.entries("stage")) {
        for (size_t i = 1; i < entries->size(); ++i)
            fuzz::check((*entries)[i - 1].score >= (*entries)[i].score, "a board not best first");
    }
    fuzz::check(files.upload_best("stage", 5, 100), "an upload not written");
    const auto after = files.entries("stage");
    fuzz::check(after.has_value(), "a board written that does not read");
    bool found = false;
    for (size_t i = 0; i < after->size(); ++i) {
        fuzz::check((*after)[i].globalRank == static_cast<int32_t>(i) + 1, "ranks not from 1 in order");
        if ((*after)[i].user == 5) found = (*after)[i].score >= 100;
    }
    fuzz::check(found, "the upload is not on the board");
    return 0;
}

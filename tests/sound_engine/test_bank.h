#pragma once
// An engine fixture that plays the test bank (support/sound_test_bank.h) on
// the offline clock (wwise_offline.h) from a fresh engine.

#include "support/sound_test_bank.h"
#include "sound_engine/sound_bank_writer.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_offline.h"
#include "sound_engine/wwise_recording.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace test_bank {

inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh engine on the offline clock with the test bank loaded as "Test.bnk".
class OfflineEngine : public testing::Test {
protected:
    void SetUp() override
    {
        Wwise::native_wwise_destroy();
        write_file(_folder / "Test.bnk", write_bank(make_bank()));
        Wwise::native_wwise_init(_folder.path().string());
        Wwise::offline::take_clock();
        ASSERT_TRUE(Wwise::native_wwise_loadbank("Test.bnk"));
    }
    void TearDown() override { Wwise::native_wwise_destroy(); }

    // Renders `frames` frames, interleaved left and right.
    static std::vector<float> render(size_t frames)
    {
        std::vector<float> out(2 * frames);
        Wwise::offline::render(out);
        return out;
    }
    const TempFolder& folder() const { return _folder; }

private:
    TempFolder _folder{"kex_sound_"};
};

}  // namespace test_bank

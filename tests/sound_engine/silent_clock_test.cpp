// Without an audio device the engine runs silent on its own clock: it says
// so once, and the music still reports its entry and beats as time passes,
// so screens that wait for them go on.
#include "sound_engine/wwise_native.h"
#include "support/log_capture.h"
#include "support/scoped_environment.h"
#include "test_bank.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace test_bank;

TEST(SoundWithoutADevice, TheMusicKeepsItsTimeOnTheEnginesClockAndTheSilenceIsToldOnce)
{
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    TempFolder folder("kex_sound_");
    write_file(folder / "Test.bnk", write_bank(make_bank()));
    LogLinesSince log;
    for (int run = 0; run < 2; ++run) {
        Wwise::native_wwise_destroy();
        Wwise::native_wwise_init(folder.path().string());
    }
    ASSERT_TRUE(Wwise::native_wwise_loadbank("Test.bnk"));
    Wwise::native_wwise_post_event_with_id("Play_Music", Wwise::globalGameObjectId);
    Wwise::native_wwise_set_state("music_manager", "Level_01");

    // Updates as a frame loop makes them, until the music has entered and
    // beaten twice (a beat every half second), or ten seconds have passed.
    bool entered = false;
    int beats = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (beats < 2 && std::chrono::steady_clock::now() < limit) {
        Wwise::native_wwise_update();
        Wwise::MusicEvent event;
        while (Wwise::native_wwise_get_music_event(event)) {
            entered = entered || event.eventType == Wwise::MusicEventType::MusicSyncEntry;
            beats += entered && event.eventType == Wwise::MusicEventType::MusicSyncBeat;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(entered);
    EXPECT_EQ(beats, 2);
    int silences = 0;
    for (const std::string& line : log.lines()) silences += line.find("No audio device") != std::string::npos;
    EXPECT_LE(silences, 1) << "the silence is told once a process";
    EXPECT_NE(Wwise::recording::mixer_sample(), 0) << "the engine's clock rendered";
    Wwise::native_wwise_destroy();
}

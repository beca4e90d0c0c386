// The sample game heard: the real program in the Xvfb window, its sound
// going to SDL's disk audio driver, which writes every sample the engine
// mixes to a file. The main menu's music is not silence, a cursor move adds
// its click, and a punch in stage 1 adds its hit within two frames of the
// hit. Where a post's sound lies in the file comes from the engine's mixer
// count read right after the post (wwise_recording.h): the file holds the
// mixed samples from the first on, so nothing here depends on timing.

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "gameplay/characters/character.h"
#include "persistence/asset_ref_report.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/feedback_data.h"
#include "sound_engine/wwise_recording.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/log_capture.h"
#include "support/scoped_environment.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

constexpr int64_t rate = 48000;
constexpr int64_t frameSamples = rate / 60;  // one frame of the game
constexpr int64_t bufferSamples = 512;       // the device's mix buffer

// Waits until the device has mixed `sample` samples (it plays on by itself;
// one that stops fails the test at the next reading), and gives the count.
int64_t wait_for_sample(int64_t sample)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Wwise::recording::mixer_sample() < sample && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Wwise::recording::mixer_sample();
}

// The samples the device played, stereo interleaved, once it has played up
// to `end`.
std::vector<float> played_until(const std::string& file, int64_t end)
{
    wait_for_sample(end + 2 * bufferSamples);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<float> samples(static_cast<size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    EXPECT_GE(static_cast<int64_t>(samples.size()) / 2, end) << "the device did not play that far";
    return samples;
}

// The mean power of frames [first, end), both sides.
double power(const std::vector<float>& s, int64_t first, int64_t end)
{
    double sum = 0;
    for (int64_t i = 2 * std::max<int64_t>(first, 0); i < 2 * end && i < static_cast<int64_t>(s.size()); ++i) sum += s[i] * s[i];
    return sum / static_cast<double>(2 * (end - first));
}

// The power of `hz` in frames [first, end) of the left side (Goertzel).
double tone_power(const std::vector<float>& s, int64_t first, int64_t end, double hz)
{
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / rate);
    double a = 0, b = 0;
    for (int64_t i = std::max<int64_t>(first, 0); i < end && 2 * i < static_cast<int64_t>(s.size()); ++i) {
        const double next = s[2 * i] + k * a - b;
        b = a;
        a = next;
    }
    return (a * a + b * b - k * a * b) / static_cast<double>(end - first);
}

// Every event the run posted is one the sample's bank knows: the engine
// logs each one no loaded bank knows.
void expect_every_event_known(const LogLinesSince& log)
{
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("No loaded sound bank knows"), std::string::npos) << line;
}

// Whether `event` was posted since the count `since`.
bool posted(uint64_t since, const std::string& event)
{
    for (const auto& call : Wwise::recording::posted_calls_since(since))
        if (call.kind == Wwise::recording::PostedCall::Kind::event && call.name == event) return true;
    return false;
}

class SoundInTheWindow : public SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        audioFile = folder / "played.raw";
        environment.set("SDL_AUDIODRIVER", "disk");
        environment.set("SDL_DISKAUDIOFILE", audioFile.c_str());
    }

    std::string audioFile;
    ScopedEnvironment environment;
};

}  // namespace

TEST_F(SoundInTheWindow, TheMainMenusMusicIsHeardAndACursorMoveAddsItsClick)
{
    play([&](VirtualPad& pad) {
        const LogLinesSince log;
        ASSERT_TRUE(play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(pad), 3000,
                               "reached the main menu"));
        const int64_t menu = Wwise::recording::mixer_sample();
        const std::vector<float> music = played_until(audioFile, menu + rate / 2);
        EXPECT_GT(power(music, menu, menu + rate / 2), 1e-4) << "the main menu is silent";

        const uint64_t before = Wwise::recording::posted_call_count();
        int64_t move = 0;
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] {
            if (!posted(before, "menu_move")) return false;
            move = Wwise::recording::mixer_sample();
            return true;
        }, "moved the cursor"));
        const int64_t window = 2400;
        const std::vector<float> played = played_until(audioFile, move + 2 * bufferSamples + window);
        const double clickTone = tone_power(played, move, move + 2 * bufferSamples + window, 2000);
        const double musicTone = tone_power(played, move - window, move, 2000);
        EXPECT_GT(clickTone, 10 * musicTone) << "the cursor move's click is not heard over the music";
        expect_every_event_known(log);
    });
}

TEST_F(SoundInTheWindow, APunchInStageOneAddsItsHitSoundWithinTwoFramesOfTheHit)
{
    play([&](VirtualPad& pad) {
        const LogLinesSince log;
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        program::config->musicVolume = 0;  // the effects alone
        // The menus ran faster than the device plays: what they posted is
        // let play out first, and from here on the game ticks at the
        // device's pace, a frame's samples a tick.
        played_until(audioFile, Wwise::recording::mixer_sample() + rate);
        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); });
        // The sound a hit plays: its default feedback's.
        CharacterData::Hit anyHit;
        const std::shared_ptr<FeedbackData> feedback = asset_ref_report::get_or_report(anyHit.feedbackDataRef);
        ASSERT_TRUE(feedback);
        const std::string hitSound = feedback->soundCueData.str();
        const uint64_t before = Wwise::recording::posted_call_count();
        // The hit's sound was posted during the tick that landed it: after
        // the mixer count read before that tick, before the one read after.
        int64_t tickStart = 0;
        int64_t tickEnd = 0;
        ASSERT_TRUE(play_until([&] {
            if (!posted(before, hitSound)) return false;
            tickEnd = Wwise::recording::mixer_sample();
            return true;
        }, [&](int32_t tick) {
            tickStart = wait_for_sample(tickStart + frameSamples);
            fighter(tick);
        }, 6000, "landed a punch"));
        const int64_t reach = 2 * frameSamples;
        ASSERT_LE(tickEnd - tickStart, reach) << "the tick that landed the hit took longer than two frames";
        const std::vector<float> played = played_until(audioFile, tickEnd + 2 * bufferSamples + reach);
        // The run just before the tick, which the punch had not reached, is
        // what it sounds like without the punch.
        const double without = power(played, tickStart - reach, tickStart);
        const double withHit = power(played, tickStart, tickStart + reach + 2 * bufferSamples);
        EXPECT_GT(withHit, 1e-4) << "no hit sound within two frames of the hit";
        EXPECT_GT(withHit, 4 * without) << "the hit adds nothing to what plays";
        expect_every_event_known(log);
    });
}

// The sound engine's two costs that run all game long. BM_SoundMixThirtyTwoVoices:
// the mixer (`Wwise::detail::Mixer::render`) with 32 looping voices of a
// 16 kHz mono sound resampled to 48 kHz stereo, centred and placed ones, and
// no music, in the device's 512-frame buffers; the time per second of audio
// is the share of one core the mix takes. Reference: one second of real
// time. Goal: at most 2% (20 ms per second of audio).
// BM_SoundPostOnMainThread: `native_wwise_post_event_with_id` of an event
// that plays a sound, on a registered object, the mixer drained outside the
// timing. Goal: at most 1 µs a post.
// Latest (release build, the shared 15-core build machine): the mix 8.3 ms
// per second of audio (0.83% of a core); a post 0.07 µs.

#include "sound_engine/mixer.h"
#include "sound_engine/sound_bank_writer.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_offline.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace Wwise::bank;

Sound looping_sound()
{
    Sound sound;
    sound.sampleRate = 16000;
    sound.loop = true;
    for (int i = 0; i < 16000; ++i) sound.samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
    return sound;
}

void BM_SoundMixThirtyTwoVoices(benchmark::State& state)
{
    static const Sound sound = looping_sound();
    Wwise::detail::Mixer mixer(48000);
    for (uint64_t v = 0; v < 32; ++v) {
        Wwise::detail::MixCommand play;
        play.sound = &sound;
        play.object = v;
        play.positional = v % 2 == 1;
        play.position = {static_cast<float>(v) * 60, 540, 0};
        mixer.post(play);
    }
    std::vector<float> buffer(2 * 512);
    for (auto _ : state) {
        for (int b = 0; b < 48000 / 512; ++b) mixer.render(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("one iteration: a second of audio");
}
BENCHMARK(BM_SoundMixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

void BM_SoundPostOnMainThread(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kex_sound_bench";
    std::filesystem::create_directories(folder);
    Bank bank;
    Sound shortSound = looping_sound();
    shortSound.loop = false;
    shortSound.samples.resize(100);
    bank.sounds = {shortSound};
    bank.nodes = {Node::of_sound(0)};
    bank.events = {{"Play_Punch", {Action::of(Action::Kind::play, 0)}}};
    const std::vector<uint8_t> bytes = write_bank(bank);
    std::ofstream(folder / "Bench.bnk", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    Wwise::native_wwise_destroy();
    Wwise::native_wwise_init(folder.string());
    Wwise::offline::take_clock();
    Wwise::native_wwise_loadbank("Bench.bnk");
    Wwise::native_wwise_register_gameobject_with_id_and_name(7, "fighter 7");
    std::vector<float> drain(2 * 512);
    int posts = 0;
    for (auto _ : state) {
        Wwise::native_wwise_post_event_with_id("Play_Punch", 7);
        if (++posts % 1000 == 0) {  // a frame's worth and more: the mixer takes them and the voices end
            state.PauseTiming();
            Wwise::offline::render(drain);
            Wwise::offline::render(drain);
            state.ResumeTiming();
        }
    }
    Wwise::native_wwise_destroy();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoundPostOnMainThread);

}  // namespace

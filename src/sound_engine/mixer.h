#pragma once
// Mixer: the voices, bus volumes, listener and music of the playing engine.
// The engine's main side posts commands (MixCommand) and takes notices back
// (MixNotice: a voice ended, a music synchronisation event) through two
// lock-free rings; the audio side renders. Nothing is shared otherwise, so no
// lock is ever held across a mix and a post allocates nothing.
//
// A voice plays a bank's sound on a game object. At most maxVoices play at
// once: another one steals the quietest (the oldest among equals). A voice on
// an object with a place is panned and attenuated by where the object is
// relative to the listener, and follows the object while it plays. Every
// play command ends in exactly one voice_ended notice (played out, stopped,
// stolen or refused), so the main side's count of an object's voices stays
// true; music notices are dropped instead when the ring runs low.
//
// Threads: post and take_notice on the main side (one caller at a time),
// render on the audio side (the device's thread, or whoever drives the
// clock). Render allocates nothing.

#include "sound_engine/music_player.h"
#include "sound_engine/sound_bank.h"
#include "sound_engine/spsc_ring.h"
#include "sound_engine/wwise_native.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Wwise::detail {

struct MixCommand {
    enum class Kind : uint8_t { play, stop, pause, resume, bus_volume, listener, object_position, music };
    Kind kind = Kind::play;
    uint64_t object = 0;
    uint32_t event = 0;                        // play: the playing event; stop, pause, resume: the event whose voices
    const bank::Sound* sound = nullptr;        // play; music: the track's sound
    const bank::MusicTrack* track = nullptr;   // music: null for silence
    bool positional = false;                   // play, object_position
    AkVector position;                         // play, listener, object_position
    bank::Bus bus = bank::Bus::master;         // bus_volume
    float value = 1;                           // bus_volume
};

struct MixNotice {
    enum class Kind : uint8_t { voice_ended, music };
    Kind kind = Kind::voice_ended;
    uint64_t object = 0;
    MusicEventType music = MusicEventType::MusicSyncCount;
    int32_t userCueId = 0;
    int64_t sample = 0;  // music: when it happened, in samples since the mixer began
};

class Mixer final : private MusicSink {
public:
    static constexpr size_t maxVoices = 64;
    static constexpr size_t commandCapacity = 8192;
    // The listener's place on the display: a voice this far to one side plays
    // on that side only; past nearDistance it falls off by half every
    // falloffDistance.
    static constexpr float panWidth = 960;
    static constexpr float nearDistance = 200;
    static constexpr float falloffDistance = 1200;

    explicit Mixer(uint32_t outputRate);

    bool post(const MixCommand& command);
    bool take_notice(MixNotice& notice);
    uint32_t output_rate() const { return _outputRate; }

    // Writes `frames` stereo frames (interleaved, 2 * frames floats).
    void render(float* stereo, size_t frames);
    // How many samples have been rendered; any thread.
    int64_t sample() const { return _rendered.load(std::memory_order_acquire); }

private:
    struct Voice {
        const bank::Sound* sound = nullptr;
        uint64_t object = 0;
        uint32_t event = 0;
        double position = 0;
        double step = 1;
        bool paused = false;
        bool positional = false;
        AkVector place;
        float left = 0;
        float right = 0;
        int64_t started = 0;
    };

    void apply(const MixCommand& command);
    void play(const MixCommand& command);
    void end_voice(size_t index);
    void place_gains(Voice& voice) const;
    void mix(Voice& voice, float* stereo, size_t frames, bool& ended) const;
    void music_event(MusicEventType type, int32_t userCueId, int64_t sample) override;

    uint32_t _outputRate;
    SpscRing<MixCommand, commandCapacity> _commands;
    SpscRing<MixNotice, 2 * commandCapacity> _notices;
    std::array<Voice, maxVoices> _voices{};
    size_t _voiceCount = 0;
    std::array<float, bank::busCount> _busVolume{1, 1, 1};
    AkVector _listener;
    MusicPlayer _music;
    int64_t _sample = 0;                 // the audio side's own count
    std::atomic<int64_t> _rendered{0};   // the same, for the main side to read
};

}  // namespace Wwise::detail

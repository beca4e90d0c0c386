#pragma once
// MusicPlayer: the music part of the mixer. It plays one track at a time,
// looping it every `bars` bars, and moves to another track (or to silence)
// at the current track's next bar. It reports the track's entry, each beat,
// each bar, its user cues and its exit at the sample they happen on, counted
// from the mixer's first sample.
//
// Audio side only (the mixer's thread); render allocates nothing.

#include "sound_engine/sound_bank.h"
#include "sound_engine/wwise_native.h"

#include <cstddef>
#include <cstdint>

namespace Wwise::detail {

class MusicSink {
public:
    virtual void music_event(MusicEventType type, int32_t userCueId, int64_t sample) = 0;

protected:
    ~MusicSink() = default;
};

class MusicPlayer {
public:
    explicit MusicPlayer(uint32_t outputRate) : _outputRate(outputRate) {}

    // The track to play from now on (null: silence). With nothing playing it
    // starts at `now`; otherwise the move happens at the next bar.
    void choose(const bank::MusicTrack* track, const bank::Sound* sound, int64_t now, MusicSink& sink);
    // Adds the music of samples [first, first + frames) into `stereo`.
    void render(float* stereo, int64_t first, size_t frames, float gain, MusicSink& sink);

private:
    struct Playing {
        const bank::MusicTrack* track = nullptr;
        const bank::Sound* sound = nullptr;
    };
    int64_t beat_sample(int64_t beat) const;
    void start(Playing next, int64_t at, MusicSink& sink);
    void play(float* stereo, int64_t first, int64_t end, float gain) const;
    void report_beats(int64_t end, MusicSink& sink);

    uint32_t _outputRate;
    Playing _current;
    Playing _pending;
    bool _hasPending = false;
    int64_t _switchAt = 0;
    int64_t _trackStart = 0;
    double _framesPerBeat = 0;
    int64_t _loopBeats = 0;
    int64_t _loopFrames = 0;
    int64_t _nextBeat = 0;  // beats since the track's start; the next to report
};

}  // namespace Wwise::detail

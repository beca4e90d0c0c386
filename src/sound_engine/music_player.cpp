/*
 * Plays one looping music track against the mixer's sample clock and reports its musical events to
 * a sink. choose either starts a track at once or leaves it pending with a switch sample; render
 * cuts its block at that sample, so the old track fills the part before it and the new one the
 * rest. Sound position and beat times are both derived from _trackStart, which start sets.
 */
#include "sound_engine/music_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Wwise::detail {

int64_t MusicPlayer::beat_sample(int64_t beat) const
{
    // Multiplies from the track's start instead of adding up beats, so rounding errors do not
    // accumulate.
    return _trackStart + std::llround(static_cast<double>(beat) * _framesPerBeat);
}

void MusicPlayer::choose(const bank::MusicTrack* track, const bank::Sound* sound, int64_t now, MusicSink& sink)
{
    const Playing next{track, track ? sound : nullptr};
    if (!_current.track) {
        _hasPending = false;
        if (next.track) start(next, now, sink);
        return;
    }
    if (next.track == _current.track) {
        _hasPending = false;  // a move back before the bar came: the track plays on
        return;
    }
    const double barFrames = _framesPerBeat * _current.track->beatsPerBar;
    // Rounds up to a whole bar: with 96000 frames to a bar, a call 100000 frames into the track
    // gives bar 2, at frame 192000. A call exactly on a bar switches there.
    const int64_t bar = static_cast<int64_t>(std::ceil(static_cast<double>(now - _trackStart) / barFrames));
    _pending = next;
    _hasPending = true;
    // Must not lie before `now`, which rounding could cause: render would never meet the switch
    // sample and would loop forever.
    _switchAt = std::max(now, beat_sample(bar * _current.track->beatsPerBar));
}

void MusicPlayer::start(Playing next, int64_t at, MusicSink& sink)
{
    if (_current.track) sink.music_event(MusicEventType::MusicSyncExit, 0, at);
    _current = next;
    if (!_current.track) return;
    _trackStart = at;
    _framesPerBeat = 60.0 * _outputRate / _current.track->tempo;
    _loopBeats = int64_t{_current.track->beatsPerBar} * _current.track->bars;
    // At least 1, because play takes a remainder by it.
    _loopFrames = std::max<int64_t>(1, std::llround(static_cast<double>(_loopBeats) * _framesPerBeat));
    _nextBeat = 0;
    sink.music_event(MusicEventType::MusicSyncEntry, 0, at);
}

void MusicPlayer::render(float* stereo, int64_t first, size_t frames, float gain, MusicSink& sink)
{
    const int64_t end = first + static_cast<int64_t>(frames);
    int64_t now = first;
    while (now < end) {
        const int64_t until = _hasPending ? std::clamp(_switchAt, now, end) : end;
        if (_current.track && until > now) {
            play(stereo + 2 * (now - first), now, until, gain);
            report_beats(until, sink);
        }
        now = until;
        // A switch exactly at the block's end is also made here; the new track is first heard in
        // the next block.
        if (_hasPending && now == _switchAt) {
            _hasPending = false;
            start(_pending, now, sink);
        }
    }
}

void MusicPlayer::play(float* stereo, int64_t first, int64_t end, float gain) const
{
    const bank::Sound& sound = *_current.sound;
    const size_t frames = sound.frames();
    const double step = static_cast<double>(sound.sampleRate) * sound.pitch / _outputRate;
    // A mono track sounds in the middle, as loud as a centred voice.
    const float centre = sound.channels == 1 ? std::numbers::sqrt2_v<float> / 2 : 1.0f;
    const float scale = gain * sound.volume * centre / 32768.0f;
    for (int64_t s = first; s < end; ++s, stereo += 2) {
        const double at = static_cast<double>((s - _trackStart) % _loopFrames) * step;
        const auto index = static_cast<size_t>(at);
        if (index >= frames) continue;  // the loop is longer than its sound: silence until it starts again
        const int16_t* frame = &sound.samples[index * sound.channels];
        stereo[0] += frame[0] * scale;
        stereo[1] += frame[sound.channels - 1] * scale;
    }
}

void MusicPlayer::report_beats(int64_t end, MusicSink& sink)
{
    const bank::MusicTrack& track = *_current.track;
    // Stops short of `end`, so a beat on the switch sample is left to the new track, as its beat
    // 0.
    for (int64_t sample = beat_sample(_nextBeat); sample < end; sample = beat_sample(++_nextBeat)) {
        // _nextBeat keeps counting across loops: with 4 beats and 2 bars, beat 12 is beat 4 of the
        // loop, which also opens a bar.
        const int64_t inLoop = _nextBeat % _loopBeats;
        if (inLoop % track.beatsPerBar == 0) sink.music_event(MusicEventType::MusicSyncBar, 0, sample);
        sink.music_event(MusicEventType::MusicSyncBeat, 0, sample);
        for (const bank::UserCue& cue : track.cues)
            if (cue.beat == inLoop) sink.music_event(MusicEventType::MusicSyncUserCue, cue.id, sample);
    }
}

}  // namespace Wwise::detail

/*
 * Mixes the playing sounds and the music into one stereo stream, a block at a time. Posted
 * commands wait in a ring until the next render, which applies them first, then adds the unpaused
 * voices and the music, clips the sum and advances the sample clock, so a command takes effect at
 * the start of a block. Voices sit packed in the first _voiceCount slots of a fixed array. Their
 * ends and the music's events go back through the notice ring.
 */
#include "sound_engine/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Wwise::detail {

Mixer::Mixer(uint32_t outputRate) : _outputRate(outputRate), _music(outputRate) {}

bool Mixer::post(const MixCommand& command) { return _commands.push(command); }

bool Mixer::take_notice(MixNotice& notice) { return _notices.pop(notice); }

void Mixer::music_event(MusicEventType type, int32_t userCueId, int64_t sample)
{
    // Room is kept for every voice that can still end: the main side's voice
    // counts must never miss an end.
    if (_notices.size() + commandCapacity + maxVoices >= _notices.capacity()) return;
    _notices.push({MixNotice::Kind::music, globalGameObjectId, type, userCueId, sample});
}

// The last voice fills the gap, so indices change: a loop that ends voices must run from the top
// down, where the voice moved in has already been visited. Slot order says nothing about age;
// `started` does.
void Mixer::end_voice(size_t index)
{
    _notices.push({MixNotice::Kind::voice_ended, _voices[index].object});
    _voices[index] = _voices[--_voiceCount];
}

void Mixer::play(const MixCommand& command)
{
    Voice voice;
    voice.sound = command.sound;
    voice.object = command.object;
    voice.event = command.event;
    // Source frames per output frame: a 22050 Hz sound at pitch 1 steps 0.5 on a 44100 Hz output.
    voice.step = static_cast<double>(command.sound->sampleRate) * command.sound->pitch / _outputRate;
    voice.positional = command.positional;
    voice.place = command.position;
    voice.started = _sample;
    // Set before the first mix because a later play in the same batch may compare this voice's
    // loudness when it looks for one to steal.
    place_gains(voice);
    // The new voice is not part of the comparison: it gets a slot even when it is quieter than the
    // one it replaces.
    if (_voiceCount == maxVoices) {
        const auto loudness = [](const Voice& v) { return std::max(v.left, v.right); };
        size_t quietest = 0;
        for (size_t i = 1; i < _voiceCount; ++i) {
            const Voice& v = _voices[i];
            const Voice& q = _voices[quietest];
            if (loudness(v) < loudness(q) || (loudness(v) == loudness(q) && v.started < q.started)) quietest = i;
        }
        end_voice(quietest);
    }
    _voices[_voiceCount++] = voice;
}

void Mixer::apply(const MixCommand& command)
{
    using Kind = MixCommand::Kind;
    const auto matches = [&](const Voice& v) { return v.object == command.object && v.event == command.event; };
    switch (command.kind) {
    case Kind::play: play(command); break;
    case Kind::stop:
        for (size_t i = _voiceCount; i-- > 0;)
            if (matches(_voices[i])) end_voice(i);
        break;
    case Kind::pause:
    case Kind::resume:
        for (size_t i = 0; i < _voiceCount; ++i)
            if (matches(_voices[i])) _voices[i].paused = command.kind == Kind::pause;
        break;
    case Kind::bus_volume: _busVolume[static_cast<size_t>(command.bus)] = std::clamp(command.value, 0.0f, 4.0f); break;
    case Kind::listener: _listener = command.position; break;
    case Kind::object_position:
        // Moves only voices already playing; a later one brings its place in its own play command.
        for (size_t i = 0; i < _voiceCount; ++i)
            if (_voices[i].object == command.object) {
                _voices[i].positional = command.positional;
                _voices[i].place = command.position;
            }
        break;
    case Kind::music: _music.choose(command.track, command.sound, _sample, *this); break;
    }
}

void Mixer::place_gains(Voice& voice) const
{
    const float bus = _busVolume[static_cast<size_t>(voice.sound->bus)] * _busVolume[0];
    float gain = voice.sound->volume * bus / 32768.0f;
    float pan = 0;
    if (voice.positional) {
        const float dx = voice.place.x - _listener.x;
        const float dy = voice.place.y - _listener.y;
        const float dz = voice.place.z - _listener.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Full gain up to nearDistance; at distance 1400 the exponent is -(1400 - 200) / 1200 =
        // -1, which halves it.
        gain *= std::exp2(-std::max(0.0f, distance - nearDistance) / falloffDistance);
        pan = std::clamp(dx / panWidth, -1.0f, 1.0f);
    }
    // Pan -1 to 1 becomes an angle of 0 to pi / 2, so the summed power of both sides stays the
    // same: the centre gives each side about 0.707 of the gain, pan 1 gives the right side all of
    // it.
    const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
    voice.left = gain * std::cos(angle);
    voice.right = gain * std::sin(angle);
}

void Mixer::mix(Voice& voice, float* stereo, size_t frames, bool& ended) const
{
    const bank::Sound& sound = *voice.sound;
    const int16_t* data = sound.samples.data();
    const auto length = static_cast<double>(sound.frames());
    // Needs a sound of at least one frame, since 0 - 1 would wrap; read_bank refuses empty ones.
    const size_t last = sound.frames() - 1;
    const size_t second = sound.channels - 1;  // the right channel's offset: 0 for mono
    double at = voice.position;
    for (size_t f = 0; f < frames; ++f, stereo += 2) {
        if (at >= length) {
            if (!sound.loop) {
                ended = true;
                break;
            }
            // Keeps the fraction past the end, so a loop does not slip in time.
            at = std::fmod(at, length);
        }
        const auto index = static_cast<size_t>(at);
        // The neighbour to interpolate towards: a loop blends its last frame into its first, other
        // sounds hold the last one.
        const size_t next = index < last ? index + 1 : (sound.loop ? 0 : last);
        const auto frac = static_cast<float>(at - static_cast<double>(index));
        const int16_t* a = data + index * sound.channels;
        const int16_t* b = data + next * sound.channels;
        stereo[0] += (a[0] + (b[0] - a[0]) * frac) * voice.left;
        stereo[1] += (a[second] + (b[second] - a[second]) * frac) * voice.right;
        at += voice.step;
    }
    voice.position = at;
}

void Mixer::render(float* stereo, size_t frames)
{
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    MixCommand command;
    while (_commands.pop(command)) apply(command);
    for (size_t i = _voiceCount; i-- > 0;) {
        Voice& voice = _voices[i];
        if (voice.paused) continue;
        // Worked out anew for each block, so bus, listener and object changes reach voices already
        // playing.
        place_gains(voice);
        bool ended = false;
        mix(voice, stereo, frames, ended);
        if (ended) end_voice(i);
    }
    const float musicGain = _busVolume[static_cast<size_t>(bank::Bus::music)] * _busVolume[0];
    _music.render(stereo, _sample, frames, musicGain, *this);
    // Many loud voices at once are clipped here rather than wrapped by the
    // device's conversion.
    for (float* s = stereo; s < stereo + 2 * frames; ++s) *s = std::clamp(*s, -1.0f, 1.0f);
    _sample += static_cast<int64_t>(frames);
    _rendered.store(_sample, std::memory_order_release);
}

}  // namespace Wwise::detail

/*
 * Makes each sound sample by sample from sine waves and seeded noise, with no recorded data. An
 * event's name goes through kind_of to a Kind, and effect turns the Kind and a variation into a
 * call of one of three generators: hit, whoosh or tones; music_loop stands apart. All of them get
 * a silent buffer from make, fill it and pass each sample through clip.
 */
#include "data_folder/sound_banks_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace sound_synth {

namespace {

using Wwise::bank::Bus;
using Wwise::bank::Sound;

constexpr uint32_t effectRate = 16000;
// This rate can carry tones up to 2000 Hz, and the highest one the loops play is about 349 Hz.
constexpr uint32_t musicRate = 4000;
constexpr double tau = 2 * std::numbers::pi;

// A fixed noise source: the same samples on every run.
struct Noise {
    uint32_t state;
    double next()
    {
        // The step wraps at 32 bits. The low 8 bits, the least random of such a generator, are
        // dropped; the other 24 divided by 2^23 give 0 to just under 2, so the result lies in [-1,
        // 1).
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / double(1u << 23) - 1.0;
    }
};

// Limits before converting, since int16_t can't hold much more than this range; 0.5 gives 16000
// and 1.7 gives 32000.
int16_t clip(double value) { return static_cast<int16_t>(std::clamp(value, -1.0, 1.0) * 32000); }

Sound make(uint32_t rate, double seconds, Bus bus)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.bus = bus;
    sound.samples.resize(static_cast<size_t>(seconds * rate));
    return sound;
}

// A thump with a noise crack, longer and lower the stronger the hit.
Sound hit(double strength, uint32_t variation)
{
    Noise noise{0x1234u + variation * 7919u};
    Sound sound = make(effectRate, 0.08 + 0.1 * strength, Bus::effects);
    // A hit of strength 1 starts at 90 Hz and one of 0.2 at 130 Hz; each variation adds 6%.
    const double base = (140 - 50 * strength) * (1 + 0.06 * variation);
    double low = 0;
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i) / effectRate;
        low += (noise.next() - low) * 0.25;  // a darker crack
        // The pitch sinks as t grows: the phase's slope is base * (1 - t), about 74 Hz at the end
        // of a 0.18 second heavy hit.
        const double thump = std::sin(tau * base * t * (1 - 0.5 * t)) * std::exp(-t * (30 - 12 * strength));
        const double crack = low * std::exp(-t * 60);
        sound.samples[i] = clip((0.5 + 0.4 * strength) * (0.7 * thump + 0.6 * crack));
    }
    return sound;
}

// Filtered noise that swells and fades, its filter sweeping up.
Sound whoosh(uint32_t variation)
{
    Noise noise{0xBEEFu + variation};
    Sound sound = make(effectRate, 0.22, Bus::effects);
    double low = 0;
    const auto n = static_cast<double>(sound.samples.size());
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        low += (noise.next() - low) * (0.05 + 0.3 * x);
        // The sine is 0 at the start and near 0 at the end, so the sound begins and stops without
        // a click.
        sound.samples[i] = clip(1.6 * low * std::sin(std::numbers::pi * x));
    }
    return sound;
}

// Tones of `notes` (Hz), each `length` seconds, with a soft decay.
Sound tones(std::initializer_list<double> notes, double length, double level)
{
    Sound sound = make(effectRate, length * static_cast<double>(notes.size()), Bus::effects);
    const auto each = static_cast<size_t>(length * effectRate);
    size_t i = 0;
    for (const double note : notes)
        for (size_t k = 0; k < each && i < sound.samples.size(); ++k, ++i) {
            // t restarts with each note, which gives each its own attack, 40 samples (2.5 ms) to
            // full level, and its own decay.
            const double t = static_cast<double>(k) / effectRate;
            const double square = std::sin(tau * note * t) + 0.3 * std::sin(3 * tau * note * t);
            sound.samples[i] = clip(level * square * std::exp(-t * 18) * std::min(1.0, t * 400));
        }
    return sound;
}

bool has(const std::string& name, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

}  // namespace

Kind kind_of(std::string_view eventName)
{
    std::string name(eventName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // The order of the tests decides names that match several: "fallen" must be seen here before
    // "fall" below, and "menu_back" and "menu_confirm" must be tried before the plain "menu" of
    // the last test.
    if (has(name, {"hit", "punch", "kick", "impact", "damage", "crash", "break", "fallen", "land", "ground"})) {
        if (has(name, {"heavy", "strong", "big", "final", "finish", "ultra", "super", "special"})) return Kind::hit_heavy;
        if (has(name, {"light", "small", "weak", "jab"})) return Kind::hit_light;
        return Kind::hit_medium;
    }
    if (has(name, {"whoosh", "swing", "attack", "jump", "dash", "throw", "run", "fall", "slide", "grab"})) return Kind::whoosh;
    if (has(name, {"pickup", "pick_up", "bonus", "coin", "item", "unlock", "respawn", "heal", "portal", "spawn"}))
        return Kind::pickup;
    if (has(name, {"back", "cancel", "return", "quit", "close"})) return Kind::menu_back;
    if (has(name, {"confirm", "validate", "accept", "selection", "select", "start", "pause", "result"}))
        return Kind::menu_confirm;
    if (has(name, {"move", "cursor", "navigate", "change", "option", "scroll", "menu", "gui"})) return Kind::menu_move;
    return Kind::blip;
}

Sound effect(Kind kind, uint32_t variation)
{
    const double up = 1 + 0.05 * variation;
    switch (kind) {
    case Kind::hit_light: return hit(0.2, variation);
    case Kind::hit_medium: return hit(0.55, variation);
    case Kind::hit_heavy: return hit(1.0, variation);
    case Kind::whoosh: return whoosh(variation);
    case Kind::pickup: return tones({880 * up, 1320 * up, 1760 * up}, 0.06, 0.45);
    case Kind::menu_move: return tones({2000 * up}, 0.03, 0.35);
    case Kind::menu_confirm: return tones({660 * up, 990 * up}, 0.07, 0.45);
    case Kind::menu_back: return tones({740 * up, 494 * up}, 0.07, 0.45);
    case Kind::blip: break;
    }
    return tones({520 * up}, 0.08, 0.3);
}

Sound music_loop(float tempo, uint16_t bars, uint32_t variation)
{
    // At tempo 96 a beat is 0.625 s, so two bars of four last 5 s and take 20000 samples.
    const double beat = 60.0 / tempo;
    const int beats = 4 * bars;
    Sound sound = make(musicRate, beat * beats, Bus::music);
    sound.loop = true;
    Noise noise{0xC0FFEEu + variation};
    // A bass line over the beats (root, fifth, octave, fifth, from a root per
    // variation) and a tick on every off-beat.
    const double root = 55.0 * std::pow(2.0, static_cast<double>(variation % 7) / 12.0);
    const double steps[4] = {1.0, 1.5, 2.0, 1.5};
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i) / musicRate;
        // Rounding could put the last samples on a beat past the end; the limit keeps them in the
        // last beat.
        const int index = std::min(beats - 1, static_cast<int>(t / beat));
        const double inBeat = t - index * beat;
        // Every second bar is played a whole tone higher (1.122).
        const double note = root * steps[index % 4] * (index / 4 % 2 ? 1.122 : 1.0);
        const double bass = std::sin(tau * note * t) * std::exp(-inBeat * 3) * (index % 4 == 0 ? 1.0 : 0.7);
        const double offBeat = inBeat - beat / 2;
        const double tick = offBeat >= 0 ? noise.next() * std::exp(-offBeat * 80) : 0.0;
        const double pad = 0.25 * std::sin(tau * note * 2 * t) * 0.5;
        // The parts add up to 0.825 at most, so clip never cuts into a loop.
        sound.samples[i] = clip(0.45 * bass + 0.25 * tick + pad);
    }
    return sound;
}

}  // namespace sound_synth

#pragma once
// A small sound bank whose sounds are constant levels, so a rendered sample
// tells which voices sound and how loud: two one-shot sounds, a loop, two
// music tracks of one state group (one with a user cue), a switch, a random
// choice, stop, pause and resume events and the volume bindings. The engine's
// tests play it; the bank reader's fuzz seeds start from it.

#include "sound_engine/sound_bank.h"
#include "sound_engine/wwise_offline.h"

#include <cmath>
#include <numbers>
#include <string>

namespace test_bank {

using namespace Wwise::bank;

inline constexpr int16_t levelA = 8000;
inline constexpr int16_t levelB = 16000;
inline constexpr int16_t levelLoop = 4000;
inline constexpr int16_t levelMenuMusic = 1000;
inline constexpr int16_t levelStageMusic = 2000;
inline constexpr size_t soundFrames = 4800;  // 0.1 s at the offline rate
inline constexpr int64_t beatFrames = 24000;  // 120 beats a minute at the offline rate

// What one centred voice of `level` adds to each side.
inline float centred(int16_t level) { return level / 32768.0f * std::cos(std::numbers::pi_v<float> / 4); }

inline Sound level_sound(int16_t level, size_t frames, bool loop, Bus bus)
{
    Sound sound;
    sound.sampleRate = Wwise::offline::offlineRate;
    sound.loop = loop;
    sound.bus = bus;
    sound.samples.assign(frames, level);
    return sound;
}

inline Action play(uint32_t node) { return Action::of(Action::Kind::play, node); }
inline Action on_event(Action::Kind kind, std::string target) { return Action::of(kind, noNode, std::move(target)); }

inline Action mute_effects()
{
    Action action = Action::of(Action::Kind::set_bus_volume);
    action.bus = Bus::effects;
    action.value = 0;
    return action;
}

inline Bank make_bank()
{
    Bank bank;
    bank.sounds = {level_sound(levelA, soundFrames, false, Bus::effects),
                   level_sound(levelB, soundFrames, false, Bus::effects),
                   level_sound(levelLoop, 480, true, Bus::effects),
                   level_sound(levelMenuMusic, 4 * beatFrames, true, Bus::music),
                   level_sound(levelStageMusic, 4 * beatFrames, true, Bus::music)};
    Node surface;
    surface.kind = Node::Kind::switch_;
    surface.switchGroup = "surface";
    surface.cases = {{"wood", 0}, {"metal", 1}};
    surface.fallback = 0;
    bank.nodes = {Node::of_sound(0), Node::of_sound(1), Node::of_sound(2), surface, Node::random_of({0, 1})};
    bank.events = {
        {"Play_A", {play(0)}},
        {"Play_B", {play(1)}},
        {"Play_Loop", {play(2)}},
        {"Stop_Loop", {on_event(Action::Kind::stop, "Play_Loop")}},
        {"Pause_Loop", {on_event(Action::Kind::pause, "Play_Loop")}},
        {"Resume_Loop", {on_event(Action::Kind::resume, "Play_Loop")}},
        {"Play_Surface", {play(3)}},
        {"Play_Hit", {play(4)}},
        {"Play_Music", {Action::of(Action::Kind::start_music)}},
        {"Mute_Effects", {mute_effects()}},
    };
    bank.tracks = {{"music_manager", "menu_main", 3, 120, 4, 2, {}},
                   {"music_manager", "Level_01", 4, 120, 4, 1, {{2, 7}}}};
    bank.bindings = {{"SfxVolume", Bus::effects}, {"MusicVolume", Bus::music}};
    return bank;
}

}  // namespace test_bank

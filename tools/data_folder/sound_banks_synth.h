#pragma once
// The sample game's sounds, synthesised in code: hits by strength, whooshes,
// pickups, the menu's move, confirm and back, a short blip for anything
// else, and a two-bar music loop per tempo. Mono and at a low rate, so the
// sample folder stays small; the same bytes on every run.
//
// Cost: a few thousand samples a sound. Any thread.

#include "sound_engine/sound_bank.h"

#include <cstdint>
#include <string_view>

namespace sound_synth {

enum class Kind { hit_light, hit_medium, hit_heavy, whoosh, pickup, menu_move, menu_confirm, menu_back, blip };
inline constexpr int kindCount = 9;

// What an event's name says it is.
Kind kind_of(std::string_view eventName);
// A sound of `kind`; variations differ in pitch and noise.
Wwise::bank::Sound effect(Kind kind, uint32_t variation);
// A loop of `bars` bars of four beats at `tempo` beats a minute.
Wwise::bank::Sound music_loop(float tempo, uint16_t bars, uint32_t variation);

}  // namespace sound_synth

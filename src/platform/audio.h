#pragma once
// audio: the game-side sound layer over the Wwise binding. Start-up loads the
// core banks and starts the music; each logic tick pushes the volume
// settings, reads the engine's music synchronisation events and updates the
// engine. Between ticks the game posts events globally (on the engine's
// global object), at a display position (on a temporary object) or on a
// simulated object's own sound object, and steers the music through the
// "music_manager" state, state groups addressed as "group!state" texts,
// on/off event states and the survival music.
//
// Positions go to the engine as (x, y, -z): its third axis points the other
// way from the game's. Null or empty names do nothing anywhere; names are
// bytes, so text that is not valid UTF-8 is passed on like any other.
//
// The volumes and the earlier soundtrack come from the settings record
// (program::config; its defaults while there is none). Music cues reach the
// current decor through musicUserCueHandler, which the program installs.
//
// Cost: update allocates nothing once the game parameters exist; state texts
// are split once and cached; temporary objects are found through the
// engine's activity test, not tracked here.
//
// Threads: main thread only (banks are loaded by the asset cache through
// Wwise::load_bank, on its own thread).

#include "core/vec3.h"
#include "sound_engine/sound_object.h"
#include "sound_engine/wwise.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class GlobalAssetsData;

namespace audio {

// Receives the music engine's user cues (the current decor reacts to them);
// does nothing until installed.
extern std::function<void(int32_t userCueId)> musicUserCueHandler;

// Set when the engine reports a music entry; cleared by the screens that wait
// for it.
extern bool musicSyncEntryReceived;
// The event state of the weapon held by the local players, kept by the frame loop.
extern std::string playerHoldWeaponEvent;

// Starts the engine on the data folder, loads the core and secondary banks the
// record names and posts "Play_Music" on the global object.
void initialize(const GlobalAssetsData& globalAssets);
void update();
// Releases the engine's objects that play nothing (at the end of a session).
void flush();
void destroy();

void post_event(std::string_view name);
// A one-shot event at a display position, on a temporary object: the highest
// id at or below 4294967295 that plays nothing.
void do_not_use_directly_post_event(std::string_view name, Vec3 displayPosition);
// An event on the object's own sound object, placed and set up first.
void do_not_use_directly_post_event(std::string_view name, ISoundObject& object);
// Registers the object's sound object under "<DisplayName> <uid>".
void register_object(const ISoundObject& object);

void set_listener_position(Vec3 position);
void set_object_position(uint32_t id, Vec3 position);
void set_rtpc(std::string_view name, float value);
// A game parameter of one simulated object's sound object (its uid).
void set_rtpc(std::string_view name, float value, uint32_t objectId);

void set_music_manager_state(std::string_view state, bool allowEarlierSoundtrack, bool clearStateGroup);
const std::string& get_music_manager_state();
// "group!state"; a text without "!" is logged ("Problem with music state: ")
// and ignored.
void set_state_group_state(std::string_view groupAndState, bool switchGroup);
void set_state_group_state(std::string_view group, std::string_view state, bool switchGroup);
// "group!previous state" of the tracked group, or "" when either is unset.
std::string get_previous_state_group_and_name();

// Posts name + "_on" or name + "_off" when the state changes.
void set_event_state(std::string_view name, bool on);
void play_survival_music();
void stop_survival_music();

}  // namespace audio

#pragma once
// Wwise: the thin binding over the sound-engine wrapper (wwise_native.h).
// It forwards to the exports, with three rules of its own:
// - every operation that takes a name does nothing (false) for an empty one;
// - set_state forwards only a change: the last state set per group is kept,
//   so per-tick callers cost nothing;
// - bank names get their first character upper-cased ("a" to "z" only, the
//   rest unchanged), so "core.bnk" and "Core.bnk" name one bank.
// The last value of every global game parameter is kept too (never read back).
// Results are the wrapper's (true: done); callers may ignore them.
//
// Threads: load_bank and unload_bank from any thread (the asset cache calls
// them on its loading thread); everything else on the main thread only.

#include "core/record.h"
#include "sound_engine/wwise_native.h"

#include <cstdint>
#include <string_view>

namespace Wwise {

// Names the sound-bank kind in asset identities and the dependency table
// (the record type "Wwise+SoundBankDummyAsset"); never instantiated.
struct SoundBankDummyAsset {};

void init(std::string_view dataFolder);
void destroy();
void update();
void unregister_inactive_game_objects();

bool load_bank(std::string_view name);
bool unload_bank(std::string_view name);

void register_gameobject(uint64_t id, std::string_view name);
void set_switch(std::string_view group, std::string_view value, uint64_t gameObjectId);
void set_state(std::string_view group, std::string_view state);
void post_event(std::string_view name, uint64_t gameObjectId);
void post_trigger(std::string_view name);
void post_trigger(std::string_view name, uint64_t gameObjectId);
void set_listener_position(AkVector position);
void set_gameobject_position(uint64_t gameObjectId, AkVector position);
void wwise_set_rtpc_value(std::string_view name, float value);
void set_rtpc_value(std::string_view name, float value, uint64_t gameObjectId);
bool get_music_event(MusicEvent& event);
bool is_game_object_active(uint32_t gameObjectId);

}  // namespace Wwise

KEX_STRUCT(Wwise::SoundBankDummyAsset)

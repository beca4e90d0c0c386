#pragma once
// platform: the store client as the whole program sees it. This part:
// start-up and shutdown, the logged-on state, the local machine's identity
// and display names, the profile overlay, statistics and presence (no-ops),
// and achievements. Leaderboards, lobbies and profiles are
// store_leaderboards.h, store_lobbies.h and store_profiles.h.
//
// Every store operation first asks online_service_is_connected() and answers
// as offline (nothing done; the empty, zero, false or fail value) while it is
// false; without a client (the default) it is always false, so no caller
// needs the store. isLoggedOn is kept by the per-frame store service.
//
// Main thread only; the store callbacks run inside the client's pump.

#include "store/store_client.h"
#include "schema/online_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

inline constexpr std::array<const char*, 45> achievementNameArray = {
    "campaign_ruko", "campaign_mirel", "campaign_pelka", "campaign_gurdo", "campaign_tovin",
    "campaign_kex1", "campaign_kex2", "campaign_kex3", "retro_level", "meet_tovin",
    "beat_nakri", "beat_holt", "beat_final_boss", "s_rank", "no_damage",
    "s_rank_all", "mania", "combo_1", "combo_2", "combo_3",
    "arcade", "last_pack", "hit_ally", "catch_weapon", "life_pickup",
    "hole_kill", "grab_struggle", "elevator_break", "golden_chicken", "call_police",
    "car_destroyed", "break_bottle", "break_motorcycles", "ball_kill", "explosion_3",
    "chandelier_kill", "halberd_break", "campaign_vonna", "campaign_nakri", "campaign_holt",
    "clown_3", "alt_moves_one_chr", "alt_moves_all", "survival_lvl_small", "survival_lvl_big",
};

extern bool isLoggedOn;
extern bool pauseGameWhenWindowsLoseFocus;

// Creates the client the environment asks for (store_client_factory.h),
// installs it and returns 0. Without one, every store operation is offline.
int32_t init_online_services();
// Makes client the store client (null: none): registers the program's
// callbacks and listens on channel 0. The previous client is disposed of and
// the logged-on state cleared.
void install_store_client(std::unique_ptr<StoreClient> client);
// The installed client, or null.
StoreClient* store_client();
// Disposes of the client.
void shutdown();
// Nothing: the callbacks run inside the per-frame store service.
void update();
bool online_service_is_connected();

// Where packets the client receives go (the online session's receive queue).
using P2PDataHandler = std::function<void(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel)>;
extern P2PDataHandler p2pDataReceivedHandler;

// The local user's id while connected, else the empty id.
MachineId_s LocalMachine();
// The store's persona name while connected, else "steamGamerId: " and the id.
std::string get_machine_display_name(MachineId_s machine);
inline bool CanShowGamerProfile() { return true; }
void show_gamer_profile(MachineId_s machine);
bool ShouldPause();

void set_rich_presence(const std::string& key, const std::string& value);
void stat_add(const std::string& name, int32_t value);
void stat_add(const std::string& name, float value);
void stat_max(const std::string& name, int32_t value);
void stat_max(const std::string& name, float value);
void reset_stats();

// Position of the name in achievementNameArray, or -1.
int32_t get_achievement_id(const std::string& name);
// The store id of a name: its position plus one in decimal.
std::string get_achievement_api_name(int32_t id);
// Unlocks the achievement for the logged-on user (player and controller take
// no part). Raises Exception "Invalid achievement internal id" for a name not
// in the table. True only when the store unlocked and stored it.
bool set_achievement(const std::string& name, int32_t player, int32_t controller);

}  // namespace platform

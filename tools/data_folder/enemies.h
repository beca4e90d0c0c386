#pragma once
// The sample game's enemies, each on its own painted sheet in its own
// colours and build, with its moves and behaviour tree ("AI/<name>"):
//   "Characters/Punk"     the common thug: walks in and punches or kicks,
//                         or keeps a short distance;
//   "Characters/Bruiser"  big and slow: heavy blows, guards when the target
//                         comes close;
//   "Characters/Knifer"   quick and thin: keeps away, then darts in, circles
//                         round its target;
//   "Characters/Lookout"  the coward: attacks while healthy, flees once its
//                         life is under 40%;
//   "Characters/Foreman"  the boss (stage 2's end): tall, 400 life, guards and
//                         keeps its distance, then rushes in with big blows
//                         under half its life.
// Every enemy holds the blocking move "Block" its guard branch plays, and
// its portrait (textures_sheets.h), which the survival screens show of the
// enemies a run met.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"

namespace enemies {

inline constexpr const char* punkPath = "Characters/Punk";
inline constexpr const char* bruiserPath = "Characters/Bruiser";
inline constexpr const char* kniferPath = "Characters/Knifer";
inline constexpr const char* lookoutPath = "Characters/Lookout";
inline constexpr const char* bossPath = "Characters/Foreman";
inline constexpr int32_t bossMaxLife = 400;

// The enemies' records, their trees and their sheets' textures.
textures::Art art();

}  // namespace enemies

#pragma once
// The sample game's sounds: the sound bank "Core.bnk" (docs/sound_banks.md): an event
// for every sound name the program posts (read from its sources when the
// tool is built) and every one the folder's records and files name (their
// sound and audio event members, "start_" with each decor's name, "video_"
// with each video's, the character selection's greetings), and a music
// track for every music state the program and the records set. The sounds
// come from sound_banks_synth.h.
//
// Cost: the records are decoded once more; the bank is about 100 KB.
// Needs the record model installed. Any thread.

#include "data_folder/folder_contents.h"
#include "sound_engine/sound_bank.h"

#include <string>
#include <utility>
#include <vector>

namespace sound_banks {

inline constexpr const char* coreBankName = "Core.bnk";

struct SoundNames {
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> states;  // group, state
    std::vector<std::string> banks;  // the other banks the records name
};

SoundNames sound_names(const data_folder::FolderContents& contents);
Wwise::bank::Bank sample_bank(const SoundNames& names);
// The sound-only feedbacks at the paths the global assets name by default
// (a body hit, a jump, a landing, a pickup, the menu's move, select, back
// and pause, the title screen's start, ...) that no other family wrote, so
// the sample game's fights and menus are heard.
void add_sound_feedbacks(data_folder::FolderContents& contents);
// Adds "Core.bnk" to the folder's files, and an empty bank for every other
// one a record names (its sounds are all in "Core.bnk"); after every record
// and file is added.
void add_sound_banks(data_folder::FolderContents& contents);

}  // namespace sound_banks

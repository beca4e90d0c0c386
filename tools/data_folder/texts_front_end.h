#pragma once
// The texts of the front door's screens that the other tables do not hold:
// the controls' pad columns, the leaderboards' scores and every value of the
// lobby filters (by the enumeration key rule: the type's name and the
// value's, upper-cased). One row per id with its English and French text,
// so no language can lack one; texts.cpp takes them in with its own rows.

#include "data_folder/content_text_ids.h"

namespace texts {

inline const content_text_ids::ContentText frontEndTexts[] = {
    {"CONTROLS_PAD_1", "Pad 1", "Manette 1"},
    {"CONTROLS_PAD_2", "Pad 2", "Manette 2"},
    {"CONTROLS_PAD_3", "Pad 3", "Manette 3"},
    {"CONTROLS_PAD_4", "Pad 4", "Manette 4"},
    {"LB_SCORE", "{0} points", "{0} points"},
    {"LB_SCORE_SURVIVAL", "Level {0}", "Niveau {0}"},
    {"GAMEMODEFILTERENUM_ALL", "Every mode", "Tous les modes"},
    {"GAMEMODEFILTERENUM_STORY", "Story", "Histoire"},
    {"GAMEMODEFILTERENUM_STAGESELECT", "Stage select", "Choix du niveau"},
    {"GAMEMODEFILTERENUM_ARCADE", "Arcade", "Arcade"},
    {"GAMEMODEFILTERENUM_CHALLENGES", "Challenges", "Défis"},
    {"GAMEMODEFILTERENUM_BATTLE", "Battle", "Combat"},
    {"GAMEMODEFILTERENUM_SURVIVAL", "Survival", "Survie"},
    {"DIFFICULTYFILTERENUM_ALL", "Every difficulty", "Toutes les difficultés"},
    {"DIFFICULTYFILTERENUM_EASY", "Easy", "Facile"},
    {"DIFFICULTYFILTERENUM_NORMAL", "Normal", "Normal"},
    {"DIFFICULTYFILTERENUM_HARD", "Hard", "Difficile"},
    {"DIFFICULTYFILTERENUM_HARDEST", "Hardest", "Très difficile"},
    {"DIFFICULTYFILTERENUM_MANIA", "Mania", "Mania"},
    {"DIFFICULTYFILTERENUM_MANIAPLUS", "Mania+", "Mania+"},
};

}  // namespace texts

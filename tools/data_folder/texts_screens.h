#pragma once
// The texts of the set-up screens, the overlays, the options and the
// screens' own keys that the first table (texts.cpp) does not hold: one row
// per id with its English and French text, so no language can lack one.
// texts.cpp takes them in with its own rows.

#include "data_folder/content_text_ids.h"

namespace texts {

inline const content_text_ids::ContentText setUpScreenTexts[] = {
    {"LOADING", "Loading...", "Chargement..."},
    {"CONNECTING", "Connecting...", "Connexion..."},
    {"OBJECTIVE_COMPLETE", "Objective complete", "Objectif atteint"},
    {"THANKS_FOR_PLAYING", "Thanks for playing!", "Merci d'avoir joué !"},
};

}  // namespace texts

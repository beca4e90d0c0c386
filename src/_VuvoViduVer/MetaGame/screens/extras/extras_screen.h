#pragma once
// ExtrasScreen: the extras menu: the biographies (locked by the meta-game
// configuration's `bioUnlockCondition`), one entry per artwork collection
// (each locked by its own condition; a locked entry shows its reason), and
// the credits. Plain menu behaviour: back returns to the main menu.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/extras_screen_data.h"

namespace program {

class ExtrasScreen : public MenuScreen {
public:
    ExtrasScreen();

    // Pushes a viewer of the collection onto the current stack.
    static void open_collection(const std::shared_ptr<ExtrasScreenData::ArtworkCollection>& collection);
};

}  // namespace program

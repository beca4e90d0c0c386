#pragma once
// What the GUI's components read of the program above them: the top screen
// of the current screen stack (the pause stack during a game, the main-menu
// stack otherwise), the first character selection screen of that stack,
// whether the pause stack holds a screen and whether the demo configuration
// caps the game at two offline players. The program installs its answers
// at start-up (program::install_layer_links); until then, and in tests that
// install none, there is no screen, no pause and no demo cap.
//
// Set at start-up only; read on the main thread.

class GuiScreen;

struct GuiProgramLinks {
    GuiScreen* (*topScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    GuiScreen* (*characterSelectionScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    bool (*paused)() = [] { return false; };
    // forceOffline2p set and forceOffline4p not.
    bool (*demoForcesTwoPlayers)() = [] { return false; };
};

extern GuiProgramLinks guiProgramLinks;

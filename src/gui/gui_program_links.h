#pragma once
// What the GUI reads of the program above it: the top screen of the current
// screen stack (the pause stack during a game, the main-menu stack
// otherwise), the top screens of the main-menu stack and of the pause
// stack, the first character selection screen of the current stack,
// whether the pause stack holds a screen, whether the demo configuration
// caps the game at two offline players, the main animation cursor of the
// current top screen, whether the lobby browser is refreshing its list, the
// displayed payload of the first stage summary on the main-menu stack and
// the survival result a survival result or history screen shows there.
//
// The program installs its answers at start-up (program::install_layer_links);
// until then, and in tests that install none, there is no screen, no pause,
// no demo cap, no refresh, no summary and no survival result. What the
// values ask of one kind of screen (its step, its pack, whether it waits for
// an input) are GuiScreen's queries, which those screens answer.
//
// Set at start-up only; read on the main thread.

#include "schema/save_game.h"

#include <memory>

class GuiScreen;
class StageSummaryPayload;

struct GuiProgramLinks {
    GuiScreen* (*topScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    GuiScreen* (*characterSelectionScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    bool (*paused)() = [] { return false; };
    // forceOffline2p set and forceOffline4p not.
    bool (*demoForcesTwoPlayers)() = [] { return false; };
    GuiScreen* (*topMenuStackScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    GuiScreen* (*topPauseStackScreen)() = [] { return static_cast<GuiScreen*>(nullptr); };
    float (*menuMainAnimationCursor)() = [] { return 0.0f; };
    bool (*refreshingLobbyList)() = [] { return false; };
    const StageSummaryPayload* (*stageSummaryPayload)() = [] { return static_cast<const StageSummaryPayload*>(nullptr); };
    std::shared_ptr<SurvivalResult> (*survivalScreenResult)() = [] { return std::shared_ptr<SurvivalResult>(); };
};

extern GuiProgramLinks guiProgramLinks;

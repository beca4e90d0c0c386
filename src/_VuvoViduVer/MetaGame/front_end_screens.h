#pragma once
// The front-end screens a game reset opens, in their smallest form until the
// menus arrive: the intro videos (which lead to the title), the title screen
// and the main menu. Each is a plain GameScreen.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/game_screen.h"

namespace program {

class StartGameVideoScreen : public GameScreen {};
class TitleScreen : public GameScreen {};
class MainMenuScreen : public GameScreen {};

}  // namespace program

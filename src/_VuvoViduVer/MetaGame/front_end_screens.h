#pragma once
// The front-end screens a game reset opens, in their smallest form until the
// menus arrive: the intro videos (which lead to the title), the title screen
// and the main menu.
//
// StartGameVideoScreen: no intro video plays yet, so its first input turn
// hands over to the title screen.
// TitleScreen: updates its GUI tree (the global assets' `titleScreenGui`)
// every tick and draws it inside the stack's batch; a layout that makes no
// tree draws nothing.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/game_screen.h"

#include <memory>

class GuiNodeInstance;

namespace program {

class StartGameVideoScreen : public GameScreen {
public:
    void handle_input() override;
};

class TitleScreen : public GameScreen {
public:
    void update_gui() override;
    void draw() override;

    std::shared_ptr<GuiNodeInstance> gui;
};

class MainMenuScreen : public GameScreen {};

}  // namespace program

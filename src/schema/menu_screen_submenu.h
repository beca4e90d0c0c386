#pragma once
// MenuScreen+SubmenuEnum: the entries of the title menu that the meta-game
// state's MainMenu records as the current and the selected submenu.
// MenuScreen holds only this enumeration here; the menu screen's behaviour
// belongs to the menu framework, which builds on this class.

#include "core/record.h"

#include <cstdint>

class MenuScreen {
public:
    enum class SubmenuEnum : int32_t {
        main_menu = 0,
        story = 1,
        stage_select = 2,
        arcade = 3,
        challenges = 4,
        survival = 5,
        training = 6,
        battle = 7,
        quit_online_session = 8,
        extra = 9,
        options = 10,
        exit = 11,
        retry = 12,
    };
};

KEX_ENUM(MenuScreen::SubmenuEnum, main_menu, story, stage_select, arcade, challenges, survival, training, battle,
         quit_online_session, extra, options, exit, retry)

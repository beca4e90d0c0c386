#pragma once
// MainMenuScreen: the hub of the front end. Its entries, in list order:
// STORY, STAGE_SELECT, ARCADE, CHALLENGES, SURVIVAL, TRAINING, BATTLE (group
// 0), JOIN offline or QUIT_ONLINE_SESSION in a session (group 1; neither with
// "-noonline"), HOW_TO_PLAY, EXTRA, OPTIONS (group 2, offline lists only),
// EXIT (group 2). A mode entry stores a new game mode in the replicated state
// and opens the mode's first set-up screen; actions run 10 ticks after the
// press; cancel does nothing. Up and down walk the whole list; left and
// right step to the group beside, on the same row or its last one, as the
// groups stand side by side. TRAINING is locked during an online session and
// says nothing when selected.
//
// Every input turn: the menu music, the survival loop stopped; on the master
// the replicated menu shows the main menu with the entry under the cursor
// (`selected`, the value that names that entry; how-to-play, which has none,
// keeps the previous value) and no game mode; the list is rebuilt when the
// machine entered or left a session; on CHALLENGES the X button opens the
// challenge boards. The master holding option 1 does not navigate: three
// hidden combinations with pause are tested instead.
//
// Main thread only; a steady turn allocates nothing.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "platform/online/online_messaging.h"

#include <array>
#include <vector>
#include <optional>

namespace program {

class MainMenuScreen : public MenuScreen {
public:
    static constexpr int32_t challengesEntry = 3;
    static constexpr int32_t groupCount = 3;

    MainMenuScreen();

    bool offlineMenuEntries = false;

    void add_menu_entries();
    void update_gui() override;
    void handle_input() override;
    void on_connection_failed() override;
    void on_regain_focus() override { add_menu_entries(); }

    // The replicated value naming the entry at `index`; none for an entry
    // that has none (how-to-play) or an index outside the list.
    std::optional<SubmenuEnum> submenu_of_entry(int32_t index) const;
    // The text key of the box a failed lobby join shows.
    static const char* join_failure_key(online::LobbyJoinFailureEnum failure);

private:
    void add_entry(const char* key, int32_t subMenuId, std::shared_ptr<GameCondition> condition,
                   std::function<void(int32_t)> action, std::optional<SubmenuEnum> submenu);
    void link_groups_side_by_side();
    void publish_cursor();
    void test_hidden_combinations();

    std::array<std::optional<SubmenuEnum>, 12> entrySubmenus{};
};

}  // namespace program

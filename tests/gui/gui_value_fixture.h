#pragma once
// What the value tests show the resolvers of the program above the GUI: a
// stage summary, a survival result and the screens on top of the stacks,
// installed in guiProgramLinks while a ShownProgram lives (and the links'
// defaults back afterwards); and a screen whose kind answers are set by the
// test.

#include "core/list.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/menu_entry.h"
#include "gui/stage_summary_payload.h"
#include "schema/save_game.h"

#include <memory>
#include <optional>

struct ShownProgram {
    static inline StageSummaryPayload* summary = nullptr;
    static inline std::shared_ptr<SurvivalResult> survival;
    static inline GuiScreen* top = nullptr;
    static inline GuiScreen* topMenuStack = nullptr;
    static inline GuiScreen* topPauseStack = nullptr;

    ShownProgram()
    {
        guiProgramLinks = GuiProgramLinks{};
        guiProgramLinks.stageSummaryPayload = [] { return static_cast<const StageSummaryPayload*>(summary); };
        guiProgramLinks.survivalScreenResult = [] { return survival; };
        guiProgramLinks.topScreen = [] { return top; };
        guiProgramLinks.topMenuStackScreen = [] { return topMenuStack; };
        guiProgramLinks.topPauseStackScreen = [] { return topPauseStack; };
    }
    ~ShownProgram()
    {
        summary = nullptr;
        survival = nullptr;
        top = topMenuStack = topPauseStack = nullptr;
        guiProgramLinks = GuiProgramLinks{};
    }
    ShownProgram(const ShownProgram&) = delete;
    ShownProgram& operator=(const ShownProgram&) = delete;
};

// A screen of the kind the test says, with an optional entry list.
class KindOfScreen : public GuiScreen {
public:
    int32_t background = 0;
    std::optional<int32_t> step;
    std::optional<float> packId;
    bool stageSelect = false;
    bool leaderboard = false;
    bool refreshing = false;
    List<std::shared_ptr<MenuEntry>> entries;

    bool is_menu_screen() const override { return !entries.is_null(); }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return entries.is_null() ? nullptr : &entries; }
    int32_t MainMenuBackgroundId() const override { return background; }
    std::optional<int32_t> StageSummaryStep() const override { return step; }
    std::optional<float> AnnouncedPackId() const override { return packId; }
    bool is_stage_select_screen() const override { return stageSelect; }
    bool is_leaderboard_screen() const override { return leaderboard; }
    bool IsRefreshingLeaderboards() const override { return refreshing; }
};

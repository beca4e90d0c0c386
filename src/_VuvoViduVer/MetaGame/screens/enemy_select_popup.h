#pragma once
// EnemySelectPopup: during free training, what one of the six spawners
// (0-5, "TRN_SPAWNER_A".."_F") produces. One entry per spawnable of the
// training mode, laid out on the grid of the layout's "Menu" list (its column
// count; one column without it), with neighbours that wrap inside a row or
// column and skip the empty cells of the last row. A choice sets the
// spawner's spawnable and closes the popup; the cursor starts on the
// spawner's current one. The list scrolls with an eased offset so the
// cursor's row stays in view; a list whose rows all fit (the layout's grid
// height) does not scroll.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

#include <array>

namespace program {

class EnemySelectPopup : public MenuScreen {
public:
    explicit EnemySelectPopup(int32_t spawner);

    float prevOffset = 0.0f;
    static constexpr std::array<const char*, 6> titleArray = {"TRN_SPAWNER_A", "TRN_SPAWNER_B", "TRN_SPAWNER_C",
                                                              "TRN_SPAWNER_D", "TRN_SPAWNER_E", "TRN_SPAWNER_F"};

    static int32_t nextVertical(int32_t id, int32_t step, int32_t last, int32_t cells);
    static int32_t nextHorizontal(int32_t id, int32_t step, int32_t last, int32_t columns);
    // The scroll target of the list for the cursor's row.
    static float scroll_target(int32_t row, int32_t rows, int32_t visibleRows, float rowHeight);

    void update_gui() override;

private:
    int32_t columns = 1;
    int32_t rows = 1;
    String selectLabel;
    String cancelLabel;
};

}  // namespace program

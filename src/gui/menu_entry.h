#pragma once
// MenuEntry: one entry of a menu screen's list, as the GUI sees it. The
// menus (program layer) derive their entries from it; the GUI reads entries
// through this base only. Main thread only.

class MenuEntry {
public:
    virtual ~MenuEntry() = default;
};

/*
 * Owns the process's one GUI object, initially the do-nothing base.
 */
#include "render/view_gui.h"

namespace {

std::unique_ptr<ViewGui>& installed()
{
    static std::unique_ptr<ViewGui> gui = std::make_unique<ViewGui>();
    return gui;
}

}  // namespace

ViewGui& view_gui()
{
    return *installed();
}

void install_view_gui(std::unique_ptr<ViewGui> gui)
{
    // Replacing destroys the previous object, ending references to it; null reinstalls the base.
    installed() = gui ? std::move(gui) : std::make_unique<ViewGui>();
}

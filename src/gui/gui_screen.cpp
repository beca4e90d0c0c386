/*
 * Takes a dying screen out of the binding context; its derived parts are already destroyed by
 * then.
 */
#include "gui/gui_screen.h"

#include "gui/gui_context.h"

GuiScreen::~GuiScreen()
{
    gui_context::forget_screen(this);
}

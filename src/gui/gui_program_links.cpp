/*
 * Defines the one global link table, which starts out with the neutral answers.
 */
#include "gui/gui_program_links.h"

GuiProgramLinks guiProgramLinks;

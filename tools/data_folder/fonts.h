#pragma once
// The sample game's fonts: DejaVu Sans for every text, DejaVu Sans Mono for
// figures that must not move as they change (scores, timers). The font
// files come from Debian's fonts-dejavu-core (they are no content of the
// game's) and are copied into the folder itself, where the program looks
// for a font's file by its name.
//
// Errors: none; a font file that is not installed is reported on stderr and
// left out (its texts then draw nothing). Threads: any.

#include "data_folder/folder_contents.h"

namespace fonts {

inline constexpr const char* titleFontPath = "GUI/Fonts/TitleFont";
inline constexpr const char* monoFontPath = "GUI/Fonts/MonoFont";

// The font records and their files.
void add_fonts(data_folder::FolderContents& contents);

}  // namespace fonts

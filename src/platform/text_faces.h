#pragma once
// The FreeType side of GUI text: the library (made on first use, never
// released) and every face opened so far, one per font definition, kept for
// the life of the process and shared by all sizes (callers set the size
// before each use). A face index beyond the file's faces (or negative)
// opens face 0. A font that cannot be opened (missing, empty, cut or
// garbage file, or a face FreeType refuses) is reported once per font
// definition as a data error naming the file, and answers no face from then
// on, so the text is not drawn and the frame goes on.
//
// Main thread only; no locks.

#include "framework/font_definition.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

FT_Library fontLib();
// The face of the definition, or null when it cannot be opened.
FT_Face face_for(const FontDefinition_s& fontDef);

}  // namespace platform

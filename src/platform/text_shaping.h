#pragma once
// HarfBuzz shaping of GUI text. The text is shaped left to right as a whole,
// each character keeping its own cluster (clusters index the UTF-16 copy of
// the text), with the script of the language ("ja", "zh", "zt", "zhpc": Han;
// "ko": Hangul; "ru": Cyrillic; everything else, "ztpc" and a missing code
// included: Latin) and its ISO tag (platform::get_iso_code: "br" gives
// "pt", "zh" "zh-hans", "zt" and "ztpc" "zh-hant").
//
// Each thread keeps its own HarfBuzz buffer and one HarfBuzz font per face
// it shaped with (told of the face's size at each call), so a text shaped
// again, or another text in the same face, language and script, reuses the
// face's tables and shape plan. The buffer has room for 256 characters from
// the start, so texts up to that long allocate nothing in it.

#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The glyphs of one shaped text, reused from call to call.
struct ShapedText {
    std::vector<hb_glyph_info_t> infos;
    std::vector<hb_glyph_position_t> positions;
};

// UTF-8 into `utf16` (cleared first); a byte that starts no valid sequence,
// a cut sequence, an overlong form or a surrogate gives one U+FFFD.
void utf8_to_utf16(std::string_view text, std::u16string& utf16);

hb_script_t script_for_language(std::string_view language);
hb_language_t language_tag(std::string_view language);

// Shapes with the face at the size currently set on it.
void shape_text(FT_Face face, std::string_view language, std::u16string_view text, ShapedText& shaped);

}  // namespace platform

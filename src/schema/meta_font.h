#pragma once
// The font asset of GUI texts: a bitmap font when `spritefont` names one (a
// framework content file, gui/sprite_font_proxy.h), otherwise one TrueType
// entry per group of languages, looked up in array order by the GUI engine.
// `spritefont` is always written (field 1, an empty path when it names
// nothing); the entries are field 7, absent entries skipped on writing.
// Fields 2 to 6 do not occur.

#include "core/array.h"
#include "core/string.h"
#include "persistence/sprite_font_proxy.h"
#include "persistence/asset_ref.h"
#include "core/record.h"

#include <cstdint>
#include <memory>

class MetaFont {
public:
    // One TrueType font and the languages that use it.
    class LocalFont_s {
    public:
        // Language codes joined by "|" ("jp|ko|zs|zt"); absent or empty for
        // the fallback entry.
        String languageCodes;
        // Relative path of the font file.
        String ttfPath;
        float ttfPointSize = 32.0f;
        // Index of the face inside the font file.
        int32_t subFontIndex = 0;
    };

    AssetRef_s<SpriteFontProxy> spritefont;
    Array<std::shared_ptr<LocalFont_s>> fontArray;

    // A blank path (absent, empty or white space) selects the TrueType entries.
    bool IsBitmap() const { return spritefont.IsNotNull(); }
    // Neither a bitmap font nor any TrueType entry.
    bool IsNull() const { return !IsBitmap() && (fontArray.is_null() || fontArray.Length() == 0); }
};
KEX_CLASS(MetaFont::LocalFont_s,
    KEX_FIELD(1, languageCodes),
    KEX_FIELD(2, ttfPath),
    KEX_FIELD(3, ttfPointSize),
    KEX_FIELD(4, subFontIndex),
    KEX_PROTO_ROOT)
KEX_CLASS(MetaFont,
    KEX_FIELD(1, spritefont),
    KEX_FIELD(7, fontArray),
    KEX_PROTO_ROOT)

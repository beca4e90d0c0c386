#pragma once
// The font asset of GUI texts: a bitmap font when `spritefont` names one (a
// framework content file, persistence/sprite_font_proxy.h), otherwise one
// TrueType entry per group of languages.
//
// The entry of the shown language (LocalFont, chosen on every access): the
// shown language (schema/display_language.h; the system's language when
// none), "en" when the text tables have no table for it; then the first
// entry whose codes contain that code as a substring ("zhpc" matches "zh"),
// else the first entry without codes, else a fresh entry naming the file
// "missing" at 29 points. FontDef names the entry's file by its file name
// directly in the data folder (asset_cache::get_font_full_path_from_relative_path).
//
// Main thread (the choice reads the settings and the root content).
// `spritefont` is always written (field 1, an empty path when it names
// nothing); the entries are field 7, absent entries skipped on writing.
// Fields 2 to 6 do not occur.

#include "core/array.h"
#include "core/string.h"
#include "framework/font_definition.h"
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

    // The resolved bitmap font (meaningful when IsBitmap); none when the
    // asset holds none.
    std::shared_ptr<fna::SpriteFont> SpriteFont();
    std::shared_ptr<LocalFont_s> LocalFont() const;
    // The entry's path for a TrueType font, missing for a bitmap font.
    String CurrentFontPath() const;
    float CurrentFontSize() const { return LocalFont()->ttfPointSize; }
    platform::FontDefinition_s FontDef() const;
    // FontDef of an entry already chosen by LocalFont (one choice per draw).
    platform::FontDefinition_s FontDef(const LocalFont_s& entry) const;

    // The entry for `language` as LocalFont chooses it, once the language is
    // settled.
    std::shared_ptr<LocalFont_s> font_for_language(std::string_view language) const;

private:
    // The last entry FontDef resolved, by identity, with its path text and file.
    mutable const LocalFont_s* _fontDefEntry = nullptr;
    mutable String _fontDefPath;
    mutable String _fontDefFile;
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

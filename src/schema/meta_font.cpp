#include "schema/meta_font.h"

#include "framework/language_codes.h"
#include "persistence/asset_cache.h"
#include "schema/display_language.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

namespace {

const String& english()
{
    static const String code("en");
    return code;
}

// The language whose texts are shown: the font must match it, so a language
// without a text table takes the "en" font as its texts take the "en" ones.
String shown_language()
{
    String code = display_language::current();
    if (code.is_null()) code = String(platform::get_default_language());
    const std::shared_ptr<LocalizationData> tables = main_::get_Globals()->localization.get();
    if (tables && !tables->textByIdByLanguage.ContainsKey(code)) return english();
    return code;
}

}  // namespace

std::shared_ptr<fna::SpriteFont> MetaFont::SpriteFont()
{
    const std::shared_ptr<SpriteFontProxy> proxy = spritefont.get();
    return proxy ? proxy->SpriteFont() : nullptr;
}

std::shared_ptr<MetaFont::LocalFont_s> MetaFont::font_for_language(std::string_view language) const
{
    if (!fontArray.is_null()) {
        for (const auto& entry : fontArray)
            if (entry && !entry->languageCodes.is_null() && entry->languageCodes.view_or_empty().find(language) != std::string_view::npos)
                return entry;
        for (const auto& entry : fontArray)
            if (entry && entry->languageCodes.view_or_empty().empty()) return entry;
    }
    auto missing = std::make_shared<LocalFont_s>();
    missing->ttfPath = "missing";
    missing->ttfPointSize = 29.0f;
    return missing;
}

std::shared_ptr<MetaFont::LocalFont_s> MetaFont::LocalFont() const
{
    return font_for_language(shown_language().view_or_empty());
}

String MetaFont::CurrentFontPath() const
{
    return IsBitmap() ? String() : LocalFont()->ttfPath;
}

platform::FontDefinition_s MetaFont::FontDef() const
{
    return FontDef(*LocalFont());
}

platform::FontDefinition_s MetaFont::FontDef(const LocalFont_s& entry) const
{
    // The path is resolved once per entry and path text, so drawing allocates nothing.
    if (&entry != _fontDefEntry || !entry.ttfPath.same_instance(_fontDefPath)) {
        _fontDefEntry = &entry;
        _fontDefPath = entry.ttfPath;
        _fontDefFile = String(asset_cache::get_font_full_path_from_relative_path(std::string(entry.ttfPath.view_or_empty())));
    }
    return {_fontDefFile, entry.subFontIndex};
}

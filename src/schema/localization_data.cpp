/*
 * Answers text look-ups from the table that current_table picks anew on each call, and changes the
 * tables through three setters. get_string settles missing, empty and digit-only ids itself and
 * leaves the rest to try_get_string. Each setter moves the asset cache's version after its change.
 */
#include "schema/localization_data.h"

#include "core/utils_log.h"
#include "persistence/asset_cache.h"
#include "schema/display_language.h"

#include <algorithm>

namespace {

// True for an empty id too, which the caller tests separately. "42" passes, while "-4" and "4.5"
// do not and are looked up.
bool only_digits(std::string_view id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const String& english()
{
    static const String code("en");
    return code;
}

}  // namespace

Dictionary<String, String> LocalizationData::current_table() const
{
    Dictionary<String, String> table;
    const String language = display_language::current();
    // A language stored with a null table also returns here, without trying "en"; try_get_string
    // checks for that null.
    if (!language.is_null() && textByIdByLanguage.TryGetValue(language, table)) return table;
    if (textByIdByLanguage.TryGetValue(english(), table)) return table;
    // Every look-up would fail otherwise: the texts show as missing keys and
    // the asset is reported once.
    if (!_reportedNoEnglish) {
        _reportedNoEnglish = true;
        utils::data_error("LocalizationData", "no \"en\" table: texts show as missing keys");
    }
    return {};
}

String LocalizationData::get_string(const String& id) const
{
    if (id.is_null() || id.view_or_empty().empty() || only_digits(id.view_or_empty())) return id;
    String text;
    if (try_get_string(id, text)) return text;
    return String("*" + std::string(id.view_or_empty()));
}

bool LocalizationData::try_get_string(const String& id, String& text) const
{
    // Cleared first, so a failed look-up never leaves the caller's earlier text in place.
    text = nullptr;
    if (id.is_null()) return true;
    const Dictionary<String, String> table = current_table();
    return !table.is_null() && table.TryGetValue(id, text);
}

void LocalizationData::set_tables(Dictionary<String, Dictionary<String, String>> tables)
{
    textByIdByLanguage = std::move(tables);
    asset_cache::increment_version();
}

void LocalizationData::set_table(const String& language, Dictionary<String, String> table)
{
    // The outer table can be null after set_tables was given a null one, so it is made on demand.
    if (textByIdByLanguage.is_null()) textByIdByLanguage = Dictionary<String, Dictionary<String, String>>::make();
    textByIdByLanguage.set_Item(language, std::move(table));
    asset_cache::increment_version();
}

void LocalizationData::set_text(const String& language, const String& id, const String& text)
{
    if (textByIdByLanguage.is_null()) textByIdByLanguage = Dictionary<String, Dictionary<String, String>>::make();
    Dictionary<String, String> table;
    if (!textByIdByLanguage.TryGetValue(language, table) || table.is_null()) {
        table = Dictionary<String, String>::make();
        // The stored entry and the local handle share one dictionary, so the text set below lands
        // in the record.
        textByIdByLanguage.set_Item(language, table);
    }
    table.set_Item(id, text);
    asset_cache::increment_version();
}

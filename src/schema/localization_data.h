#pragma once
// LocalizationData: the text tables, one per language code, from text id to
// text ("BTN_BACK" -> "Back"); the data asset that the global assets record
// names. Codes and ids compare exactly (case matters). A new record holds an
// empty outer table.
//
// The look-ups use the shown language (schema/display_language.h: the
// setting, or a language a GUI part forces) at each call (never cached):
// its table when the record has one, else the "en" table. A
// missing "en" table, when needed, counts as an empty table and is logged as
// one data error per record. A language stored without a table counts as an
// empty table.
//
// The tables are filled and replaced only through set_tables, set_table and
// set_text (never through the dictionaries' own handles): each moves the
// asset cache's version (persistence/asset_cache.h), on which what is
// remembered from the tables between frames is keyed (the text nodes'
// choice of font entry).
//
// Main thread only (it reads program::config). A look-up of a present key
// allocates nothing.

#include "core/dictionary.h"
#include "core/string.h"
#include "core/record.h"

class LocalizationData {
public:
    Dictionary<String, Dictionary<String, String>> textByIdByLanguage =
        Dictionary<String, Dictionary<String, String>>::make();

    // The text of the id; a missing id gives a missing text, an empty id or
    // one made only of the digits 0-9 comes back unchanged without a look-up,
    // and an id the table lacks comes back as "*" + id (no fall-back to "en").
    String get_string(const String& id) const;
    // The stored text of the id, if any (text missing otherwise); a missing id
    // answers true with a missing text.
    bool try_get_string(const String& id, String& text) const;

    void set_tables(Dictionary<String, Dictionary<String, String>> tables);
    // Adds or replaces the language's table.
    void set_table(const String& language, Dictionary<String, String> table);
    // Adds or replaces one text, adding the language's table when it has none.
    void set_text(const String& language, const String& id, const String& text);

private:
    Dictionary<String, String> current_table() const;
    mutable bool _reportedNoEnglish = false;
};
KEX_CLASS(LocalizationData,
    KEX_FIELD(1, textByIdByLanguage),
    KEX_PROTO_ROOT)

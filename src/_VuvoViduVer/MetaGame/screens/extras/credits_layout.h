#pragma once
// The layout of the credits: the texts of the localisation table laid out as
// one column of text blocks, section after section, by the sections' styles.
//
// Keys: section s is "CREDITS_SECTION_" and s in three digits (its header);
// its entry n is the section key, "_" and n in three digits (odd n titles,
// even n texts). Sections are read from 0 until the first missing section
// key, entries from 1 until the first missing entry key.
//
// A section takes the first style whose `affectedSections` lists it, else
// the first style; with no style at all the default style is used and a data
// error is logged once per layout. One line is 40 units times the template's
// scale. A text taller than its template's text area is cut into blocks of as
// many whole lines as the area holds (at least one), each placed where its
// first line falls; the pen still moves by the whole text. `twoColumns`
// starts a new column (x -400, then 400, then -400...) at the entry numbers
// of `twoColumnSwapAt`, raised by `twoColumnOverlapFactor` of the previous
// column's height; `singleLine` puts a title and the text after it on one
// line (the pen moves by the taller of the two).
//
// Pure computation over its arguments; any thread.

#include "core/array.h"
#include "core/string.h"
#include "core/vec2.h"
#include "schema/extras_screen_data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace program {

// The seven text templates of the credits layout.
enum class CreditsTemplateEnum : int32_t { header, title, text, titleSingleLine, textSingleLine, titleWide, textWide, count };

// What the layout uses of a template: its node scale and its text area's height.
struct CreditsTemplate_s {
    float scale = 1.0f;
    float textAreaHeight = 0.0f;
};

struct CreditsBlock_s {
    CreditsTemplateEnum kind = CreditsTemplateEnum::text;
    Vec2 position;
    String text;
};

struct CreditsLayout_s {
    std::vector<CreditsBlock_s> blocks;
    float totalHeight = 0.0f;
};

inline constexpr float creditsInterline = 40.0f;

// The text of a key, false when the table lacks it.
using CreditsTextLookup = std::function<bool(const String& key, String& text)>;

CreditsLayout_s layout_credits(const CreditsTextLookup& lookup,
                               const Array<std::shared_ptr<ExtrasScreenData::CreditsStyle>>& styles,
                               const std::array<CreditsTemplate_s, static_cast<size_t>(CreditsTemplateEnum::count)>& templates);

// 0 for an empty or missing text, else 1 plus its line feeds.
int32_t count_lines(const String& text);

}  // namespace program

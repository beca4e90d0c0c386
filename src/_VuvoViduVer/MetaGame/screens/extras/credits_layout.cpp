/*
 * Turns numbered text keys into positioned blocks and a total height. layout_credits walks the
 * sections and their entries until a lookup fails, style_of_section and template_of choose the
 * look, and add_blocks splits a text too tall for its template. One running y carries the position
 * through the whole walk, so the order of the steps that change it decides where everything below
 * lands.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"

#include "core/utils_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace program {

namespace {

using Style = ExtrasScreenData::CreditsStyle;
using SectionStyle = CreditsScreen::SectionStyleEnum;

String numbered(std::string_view prefix, int32_t number)
{
    char digits[16];
    // Pads to at least three digits: section 7 gives "CREDITS_SECTION_007", and its entry 2 adds
    // "_002".
    std::snprintf(digits, sizeof digits, "%03d", number);
    return String(std::string(prefix) + digits);
}

bool lists(const Array<int32_t>& numbers, int32_t value)
{
    if (numbers.is_null()) return false;
    for (int32_t i = 0; i < numbers.Length(); ++i)
        if (numbers[i] == value) return true;
    return false;
}

// The first style that lists the section wins, otherwise the first of the array. That one may be
// null, which the caller replaces with its fallback.
std::shared_ptr<Style> style_of_section(const Array<std::shared_ptr<Style>>& styles, int32_t section)
{
    if (styles.is_null()) return nullptr;
    for (int32_t i = 0; i < styles.Length(); ++i)
        if (styles[i] && lists(styles[i]->affectedSections, section)) return styles[i];
    return styles.Length() > 0 ? styles[0] : nullptr;
}

// Entry 0 is the section's header; after it odd entries are titles and even ones texts.
CreditsTemplateEnum template_of(SectionStyle style, int32_t entry)
{
    if (entry == 0) return CreditsTemplateEnum::header;
    const bool title = entry % 2 == 1;
    switch (style) {
    case SectionStyle::singleLine: return title ? CreditsTemplateEnum::titleSingleLine : CreditsTemplateEnum::textSingleLine;
    case SectionStyle::wide: return title ? CreditsTemplateEnum::titleWide : CreditsTemplateEnum::textWide;
    default: return title ? CreditsTemplateEnum::title : CreditsTemplateEnum::text;
    }
}

// Appends the text as blocks of `linesPerBlock` lines from `top` down.
void add_blocks(CreditsLayout_s& layout, CreditsTemplateEnum kind, float x, float top, float scale, const String& text,
                int32_t linesPerBlock)
{
    const std::string_view all = text.view_or_empty();
    float pen = top;
    size_t start = 0;
    // The bound includes the size itself, so a text that ends in a line feed after a full block
    // still yields its last, empty line as a block.
    while (start <= all.size()) {
        const float blockTop = pen;
        size_t end = start;
        for (int32_t line = 0; line < linesPerBlock; ++line) {
            pen += scale * creditsInterline;
            const size_t feed = all.find('\n', end);
            if (feed == std::string_view::npos) {
                end = all.size();
                layout.blocks.push_back({kind, Vec2(x, blockTop), String(std::string(all.substr(start)))});
                return;
            }
            // On a block's last line, end stays at the feed, which is thus left out of the block
            // and skipped by start. With two lines per block, "a\nb\nc" becomes "a\nb" and "c".
            end = feed + (line + 1 < linesPerBlock ? 1 : 0);
        }
        layout.blocks.push_back({kind, Vec2(x, blockTop), String(std::string(all.substr(start, end - start)))});
        start = end + 1;
    }
}

}  // namespace

int32_t count_lines(const String& text)
{
    const std::string_view view = text.view_or_empty();
    if (view.empty()) return 0;
    // A trailing feed counts as one more line: "a\n" has two.
    return 1 + static_cast<int32_t>(std::count(view.begin(), view.end(), '\n'));
}

CreditsLayout_s layout_credits(const CreditsTextLookup& lookup, const Array<std::shared_ptr<Style>>& styles,
                               const std::array<CreditsTemplate_s, static_cast<size_t>(CreditsTemplateEnum::count)>& templates)
{
    CreditsLayout_s layout;
    const auto fallback = std::make_shared<Style>();
    float x = 0;
    float y = 0;
    String text;
    for (int32_t section = 0;; ++section) {
        const String sectionKey = numbered("CREDITS_SECTION_", section);
        // The first missing number ends the credits, even if higher ones exist. The text found
        // here also serves as entry 0 below.
        if (!lookup(sectionKey, text)) break;
        std::shared_ptr<Style> style = style_of_section(styles, section);
        if (!style) {
            // Reported for the first section only, so the same message is not repeated for each
            // one.
            if (section == 0) utils::data_error("Credits", "No credits style for the sections: the default style is used.");
            style = fallback;
        }
        const bool twoColumns = style->style == SectionStyle::twoColumns;
        const bool singleLine = style->style == SectionStyle::singleLine;
        float titleHeight = 0;
        float columnTop = y;
        for (int32_t entry = 0;; ++entry) {
            if (entry > 0 && !lookup(numbered(std::string(sectionKey.view_or_empty()) + "_", entry), text)) break;
            const CreditsTemplateEnum kind = template_of(style->style, entry);
            const CreditsTemplate_s& shape = templates[static_cast<size_t>(kind)];
            const float space = entry == 0 ? style->spaceBeforeSection : entry % 2 == 1 ? style->spaceBeforeTitle : 0.0f;
            if (entry == 0) {
                x = 0;
                columnTop = y;
            } else if (!twoColumns) {
                x = 0;
            } else if (lists(style->twoColumnSwapAt, entry)) {
                // Moves back up by a share of the finished column: from top 100 and y 500, a
                // factor of 1 returns to 100 and 0.5 to 300. The new column starts there.
                y -= (y - columnTop) * style->twoColumnOverlapFactor;
                columnTop = y;
                // A section starts at x 0, so its first swap goes to -400 and later ones
                // alternate.
                x = x >= 0 ? -400.0f : 400.0f;
            }
            const int32_t lines = count_lines(text);
            // An empty text adds neither space nor height.
            if (lines > 0) y += shape.scale * creditsInterline * space;
            const float height = static_cast<float>(lines) * creditsInterline;
            // Both heights are unscaled here; the scale is applied only when y moves.
            if (height <= shape.textAreaHeight) {
                layout.blocks.push_back({kind, Vec2(x, y), text});
            } else {
                const int32_t perBlock = static_cast<int32_t>(std::floor(shape.textAreaHeight / creditsInterline));
                // At least one line goes into each block, even if the area is lower than a line.
                add_blocks(layout, kind, x, y, shape.scale, text, perBlock < 2 ? 1 : perBlock);
            }
            if (!singleLine || entry == 0) {
                y += height * shape.scale;
            } else if (entry % 2 == 1) {
                // The title's height is only remembered, so that the following text starts at the
                // same y.
                titleHeight = height * shape.scale;
            } else {
                // The taller of the pair decides: a title of 40 beside a text of 20 moves y by 40.
                y += std::max(height * shape.scale, titleHeight);
            }
        }
    }
    layout.totalHeight = y;
    return layout;
}

}  // namespace program

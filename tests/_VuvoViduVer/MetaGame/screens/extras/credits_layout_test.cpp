// The credits layout over a small table of texts: which sections are read,
// how a tall text is cut into blocks, the single-line and two-column styles.
#include "_VuvoViduVer/MetaGame/screens/extras/credits_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using program::CreditsBlock_s;
using program::CreditsTemplate_s;
using program::CreditsTemplateEnum;
using Style = ExtrasScreenData::CreditsStyle;
using Templates = std::array<CreditsTemplate_s, static_cast<size_t>(CreditsTemplateEnum::count)>;

// Supplies the texts for a layout from a map. Section keys end in a three-digit number counted
// from 000, and entry keys add a second one counted from 001.
struct Table {
    std::map<std::string, std::string> texts;

    program::CreditsLayout_s layout(const Array<std::shared_ptr<Style>>& styles, const Templates& templates) const
    {
        return program::layout_credits(
            [this](const String& key, String& text) {
                // A key that is not in the map returns false and leaves the text untouched. That
                // is how the layout learns that a section or a list of entries has ended.
                const auto found = texts.find(std::string(key.view_or_empty()));
                if (found == texts.end()) return false;
                text = String(found->second);
                return true;
            },
            styles, templates);
    }
};

// Every template of scale 1 with room for two lines; the title and text
// templates of `scale` with room for `area` units.
Templates templates_of(float scale, float area)
{
    Templates templates;
    templates.fill(CreditsTemplate_s{1.0f, 80.0f});
    // Only these four kinds take the arguments. The header keeps scale 1, so its line stays 40
    // units high even in the tests that scale the rest by 2.
    for (auto kind : {CreditsTemplateEnum::title, CreditsTemplateEnum::text, CreditsTemplateEnum::titleSingleLine,
                      CreditsTemplateEnum::textSingleLine})
        templates[static_cast<size_t>(kind)] = CreditsTemplate_s{scale, area};
    return templates;
}

// Sets only the kind. The affected sections and column settings keep their defaults until a test
// fills them in.
std::shared_ptr<Style> style(CreditsScreen::SectionStyleEnum kind)
{
    auto result = std::make_shared<Style>();
    result->style = kind;
    return result;
}

// Flattens the blocks to position and text, so a test can compare the whole list, order included,
// in one check.
std::vector<std::pair<Vec2, std::string>> blocks(const program::CreditsLayout_s& layout)
{
    std::vector<std::pair<Vec2, std::string>> result;
    for (const CreditsBlock_s& block : layout.blocks) result.emplace_back(block.position, block.text.str());
    return result;
}

TEST(CreditsLayout, SectionsStopAtTheFirstMissingKeyAndCountLinesLikeTheText)
{
    // Both gaps are deliberate: entry 002 is missing before 003, and section 001 before 002, so
    // neither later text may appear.
    const Table table{{{"CREDITS_SECTION_000", "Team"}, {"CREDITS_SECTION_000_001", "Code"}, {"CREDITS_SECTION_000_003", "lost"},
                       {"CREDITS_SECTION_002", "Never read"}}};
    const auto layout = table.layout({std::make_shared<Style>()}, templates_of(1, 80));
    // Header after two lines of space, the title after half a line.
    EXPECT_EQ(blocks(layout), (std::vector<std::pair<Vec2, std::string>>{{Vec2(0, 80), "Team"}, {Vec2(0, 140), "Code"}}));
    // The header at 80 takes 40, half a line adds 20 to reach 140, and the title's own 40 ends at
    // 180.
    EXPECT_EQ(layout.totalHeight, 180.0f);
    EXPECT_EQ(program::count_lines(String()), 0);
    EXPECT_EQ(program::count_lines(String("")), 0);
    // A line break at the end opens one more line, so two breaks count as three lines, while an
    // empty text counts as none.
    EXPECT_EQ(program::count_lines(String("a\nb\n")), 3);
}

TEST(CreditsLayout, ATextTallerThanItsAreaIsCutIntoBlocksOfWholeLines)
{
    const Table table{{{"CREDITS_SECTION_000", "H"}, {"CREDITS_SECTION_000_001", "T"}, {"CREDITS_SECTION_000_002", "1\n2\n3\n4\n5"}}};
    // Scale 2: the title's space is 40, each line 80.
    const auto twoLines = table.layout({std::make_shared<Style>()}, templates_of(2, 80));
    // The area is measured before scaling: 80 holds two lines of 40, though each then moves the
    // layout by 80. The text therefore starts at 240, 400 and 560.
    EXPECT_EQ(blocks(twoLines), (std::vector<std::pair<Vec2, std::string>>{{Vec2(0, 80), "H"},
                                                                           {Vec2(0, 160), "T"},
                                                                           {Vec2(0, 240), "1\n2"},
                                                                           {Vec2(0, 400), "3\n4"},
                                                                           {Vec2(0, 560), "5"}}));
    EXPECT_EQ(twoLines.totalHeight, 240.0f + 5 * 40 * 2);
    // 50 units hold one whole line of 40 and the rest is unused, so each line becomes its own
    // block.
    const auto oneLine = table.layout({std::make_shared<Style>()}, templates_of(2, 50));
    std::vector<std::string> texts;
    for (const auto& [position, text] : blocks(oneLine)) texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"H", "T", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(oneLine.blocks.back().position, Vec2(0, 560));
    // Cutting changes the number of blocks but not the height: five lines of 80 after 240 end at
    // 640 either way.
    EXPECT_EQ(oneLine.totalHeight, twoLines.totalHeight);
}

TEST(CreditsLayout, SingleLineMovesByTheTallerOfATitleAndItsText)
{
    for (const auto& [title, text] : {std::pair{"A", "1\n2\n3"}, std::pair{"A\nB\nC", "1"}}) {
        const Table table{{{"CREDITS_SECTION_000", "H"}, {"CREDITS_SECTION_000_001", title}, {"CREDITS_SECTION_000_002", text}}};
        auto singleLine = style(CreditsScreen::SectionStyleEnum::singleLine);
        // Ties the style to section 0, so it is used there in place of the plain style listed
        // before it.
        singleLine->affectedSections = {0};
        // An area of 200 holds five lines, so the three-line text stays whole and the block count
        // is exactly header, title and text.
        const auto layout = table.layout({std::make_shared<Style>(), singleLine}, templates_of(1, 200));
        ASSERT_EQ(layout.blocks.size(), 3u) << title;
        EXPECT_EQ(layout.blocks[1].position, layout.blocks[2].position) << title;  // side by side
        EXPECT_EQ(layout.totalHeight, 140.0f + 3 * 40) << title;
    }
}

TEST(CreditsLayout, TwoColumnsStartTheNewColumnRaisedByTheOverlapFactor)
{
    Table table{{{"CREDITS_SECTION_000", "H"}}};
    for (int n = 1; n <= 5; ++n) table.texts["CREDITS_SECTION_000_00" + std::to_string(n)] = "e" + std::to_string(n);
    for (const auto& [overlap, fifth] : {std::pair{1.0f, Vec2(-400, 20)}, std::pair{0.0f, Vec2(-400, 340)}}) {
        auto columns = style(CreditsScreen::SectionStyleEnum::twoColumns);
        // Entry 5 opens the new column. The header is block 0, so an entry's number is also its
        // index in the blocks.
        columns->twoColumnSwapAt = {5};
        columns->twoColumnOverlapFactor = overlap;
        const auto layout = table.layout({columns}, templates_of(1, 80));
        ASSERT_EQ(layout.blocks.size(), 6u);
        EXPECT_EQ(layout.blocks[4].position, Vec2(0, 280)) << overlap;  // entry 4, first column
        // Four entries end at 320 and half a line brings the fifth to 340. Factor 0 leaves it
        // there, while factor 1 raises it by the full 320, to 20.
        EXPECT_EQ(layout.blocks[5].position, fifth) << overlap;
    }
}

TEST(CreditsLayout, SectionsWithoutAnyStyleUseTheDefaultOne)
{
    const Table table{{{"CREDITS_SECTION_000", "H"}}};
    // The style list is empty, not filled with a default style, yet the header must land at 80 as
    // it does with one.
    const auto layout = table.layout(Array<std::shared_ptr<Style>>(), templates_of(1, 80));
    ASSERT_EQ(layout.blocks.size(), 1u);
    EXPECT_EQ(layout.blocks[0].position, Vec2(0, 80));
}

}  // namespace

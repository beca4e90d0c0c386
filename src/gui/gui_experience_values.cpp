// The experience gauge of the stage summary with its pack markers, the
// lifetime bonuses and the pack-unlock screen's pack.
#include "core/utils_collections.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "gui/saturating_int.h"
#include "platform/main_culture.h"
#include "platform/main_text.h"

#include <array>
#include <string>

namespace gui_values {

namespace {

// The experience a pack needs (a missing pack needs none).
float required_xp(int32_t pack)
{
    const MetaGameConfigData* config = gui_sources::root_config();
    const auto entry = config ? utils::try_get_at(config->unlockablePackArray, pack) : nullptr;
    return entry ? static_cast<float>(entry->requiredXp) : 0.0f;
}

// The gauge shows one of four segments at a time, ending at these packs.
constexpr std::array<int32_t, 4> segmentEnds = {2, 6, 11, 12};

// The segment holding xp: the first whose end xp does not pass (the last otherwise).
int32_t segment_of(float xp)
{
    // An xp equal to a segment's end still belongs to it: if pack 2 needs 300, then 300 is in
    // segment 0 and 301 in segment 1.
    for (int32_t s = 0; s < 3; ++s)
        if (!(xp > required_xp(segmentEnds[s]))) return s;
    // The last end is not tested, so xp beyond pack 12 stays in this segment.
    return 3;
}

// A segment starts where the one before it ends; the first starts at 0.
float segment_start(int32_t segment)
{
    return segment == 0 ? 0.0f : required_xp(segmentEnds[segment - 1]);
}

// Where the experience `xp` stands inside its segment.
float progress(float xp)
{
    // In a segment from 300 to 900, an xp of 450 gives 0.25. The result is not clamped, so it
    // passes 1 once xp exceeds the last segment's end.
    const int32_t segment = segment_of(xp);
    const float start = segment_start(segment);
    return (xp - start) / (required_xp(segmentEnds[segment]) - start);
}

// The packs each marker shows in the first three segments (-1: none, the
// marker sits at the gauge's end).
constexpr std::array<std::array<int32_t, 3>, 5> markerPacks = {{
    {0, 3, 7},
    {1, 4, 8},
    {-1, 5, 9},
    {-1, -1, 10},
    {-1, -1, -1},
}};

// A marker's place is the share of the segment its pack's experience reaches, with 1 as the
// gauge's end for every case that has no pack to show.
float marker(int32_t markerIndex)
{
    const StageSummaryPayload* summary = gui_sources::stage_summary();
    if (!summary) return 1;
    // Chosen from the same previousXp as the gauge's fill, so markers and fill share one scale.
    const int32_t segment = segment_of(summary->previousXp);
    // Must return before the table is read, whose rows have only three columns.
    if (segment == 3) return 1;
    // Marker 1 in segment 1 is pack 4; if that needs 600 in a segment from 300 to 900, the marker
    // sits at 0.5.
    const int32_t pack = markerPacks[markerIndex][segment];
    if (pack < 0) return 1;
    const float start = segment_start(segment);
    return (required_xp(pack) - start) / (required_xp(segmentEnds[segment]) - start);
}

std::optional<String> rank_bonus_text(const StageSummaryPayload& summary)
{
    // No new ranks is an answered value with an empty text, not nullopt.
    if (utils::get_count(summary.xpBonusNewRankList) == 0) return String();
    std::string ranks;
    for (const int32_t rank : summary.xpBonusNewRankList) {
        if (!ranks.empty()) ranks += " - ";
        ranks += main_::get_rank_name(rank).view_or_empty();
    }
    return main_::get_string(String("RESULT_LIFETIME_BONUS_1"), ranks);
}

std::optional<float> announced_pack()
{
    // No top screen and a screen that announces no pack both come out as nullopt.
    const GuiScreen* top = guiProgramLinks.topScreen();
    return top ? top->AnnouncedPackId() : std::nullopt;
}

String pack_text()
{
    const std::optional<float> pack = announced_pack();
    // Written as a negated comparison so that NaN falls in with -1 and below, the numbers that
    // mean no pack.
    if (!pack || !(*pack > -1.0f)) return main_::get_string(String("UNLOCK_PACK_TOVIN"));
    const MetaGameConfigData* config = gui_sources::root_config();
    const auto entry = config ? utils::try_get_or_clamp_index_at(config->unlockablePackArray, saturating_int(*pack)) : nullptr;
    return entry ? main_::get_string(entry->displayName) : String();
}

}  // namespace

// nullopt is returned only for values this function does not handle; a handled one without its
// data gives an empty text.
std::optional<String> experience_text(GuiValueEnum value)
{
    gui_sources::StageSummaryByNeed summary;
    switch (value) {
    case GuiValueEnum::xpProgress:
        return summary ? main_::get_number(saturating_floor(summary->previousXp)) : String();
    case GuiValueEnum::xpBonusRankId:
        return summary ? rank_bonus_text(*summary) : String();
    case GuiValueEnum::xpBonusChrId:
        // The count decides whether there is a bonus, so the character id is read only when at
        // least one new character was counted.
        if (!summary || summary->xpBonusNewCharacter <= 0) return String();
        return main_::get_string(String("RESULT_LIFETIME_BONUS_2"), summary->xpBonusNewCharacterId);
    case GuiValueEnum::xpPack:
        return pack_text();
    default:
        return std::nullopt;
    }
}

std::optional<float> experience_cursor(GuiValueEnum value)
{
    gui_sources::StageSummaryByNeed summary;
    switch (value) {
    case GuiValueEnum::xpProgress:
        // Without a summary the gauge is empty, while the bonus values below fall back to 1.
        return summary ? progress(summary->previousXp) : 0.0f;
    case GuiValueEnum::xpPack01_unlock:
    case GuiValueEnum::xpPack02_unlock:
    case GuiValueEnum::xpPack03_unlock:
    case GuiValueEnum::xpPack04_unlock:
    case GuiValueEnum::xpPack05_unlock:
        // Relies on the five unlock values being consecutive and in this order: the difference, 0
        // to 4, is the row in markerPacks.
        return marker(static_cast<int32_t>(value) - static_cast<int32_t>(GuiValueEnum::xpPack01_unlock));
    case GuiValueEnum::xpBonusScore:
        return summary ? static_cast<float>(summary->xpBonusScore) : 1.0f;
    case GuiValueEnum::xpBonusRank:
        return summary ? static_cast<float>(summary->xpBonusNewRank) : 1.0f;
    case GuiValueEnum::xpBonusChr:
        return summary ? static_cast<float>(summary->xpBonusNewCharacter) : 1.0f;
    case GuiValueEnum::xpPack:
        // The fallback of -1 fails the test in pack_text, so number and text agree that there is
        // no pack.
        return announced_pack().value_or(-1.0f);
    default:
        return std::nullopt;
    }
}

std::optional<bool> experience_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::xpShowBar: {
        const float step = GuiComponentInstance::get_cursor(GuiValueEnum::stageResultStep);
        // Compared exactly, so a step between the two whole numbers does not show the bar.
        return step == 8.0f || step == 9.0f;
    }
    case GuiValueEnum::xpShowProgress: {
        const StageSummaryPayload* summary = gui_sources::stage_summary();
        // Pack 11 ends the third segment, so progress shows up to and including its experience and
        // is off beyond it or without a summary.
        return summary && !(required_xp(11) < summary->previousXp);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace gui_values

#include "platform/text_spans.h"

#include "platform/line_break_rules.h"

#include <algorithm>

namespace platform {

namespace {

// Each glyph's share of its line's width, kept so a cut between glyphs can
// give back what the carried glyphs added; with room for a long text from
// the start, so a text growing by a glyph allocates nothing.
thread_local std::vector<int64_t> contributions = [] {
    std::vector<int64_t> room;
    room.reserve(256);
    return room;
}();

char16_t character_at(std::u16string_view text, uint32_t cluster)
{
    return cluster < text.size() ? text[cluster] : u'X';
}

// The cut of a line without a space: back from glyph `last` while the kept
// character may not end a line or the one after it may not start one.
int32_t kinsoku_cut(std::u16string_view text, std::span<const hb_glyph_info_t> infos, int32_t start, int32_t last)
{
    int32_t j = last;
    while (j > start) {
        const uint32_t cluster = infos[j].cluster;
        const bool keptMayNotEnd = may_not_end_a_line(character_at(text, cluster));
        const bool nextMayNotStart = cluster + 1 < text.size() && may_not_start_a_line(text[cluster + 1]);
        if (!keptMayNotEnd && !nextMayNotStart) break;
        --j;
    }
    return j;
}

}  // namespace

bool any_image_marker_at(std::u16string_view text, size_t at)
{
    int32_t image = 0;
    return image_marker_at(text, at, 10, image);
}

bool image_marker_at(std::u16string_view text, size_t at, int32_t imageCount, int32_t& image)
{
    if (imageCount <= 0 || at + 2 >= text.size() || text[at] != u'[' || text[at + 2] != u']') return false;
    const char16_t digit = text[at + 1];
    if (digit < u'0' || digit > u'9' || digit - u'0' >= imageCount) return false;
    image = digit - u'0';
    return true;
}

void split_into_spans(std::u16string_view text, IntVec2 textureSize, const List<Vec3>& imageLocations, TextFlagEnum flags,
                      std::span<const hb_glyph_info_t> infos, std::span<const hb_glyph_position_t> positions,
                      std::vector<span_s>& spans, int32_t& maxWidth)
{
    spans.clear();
    maxWidth = 0;
    const int32_t count = static_cast<int32_t>(std::min(infos.size(), positions.size()));
    const int32_t imageCount = imageLocations.is_null() ? 0 : imageLocations.Count();
    const bool wrap = has_text_flag(flags, TextFlagEnum::wrap);
    const int64_t W = textureSize.x;
    contributions.assign(static_cast<size_t>(count), 0);

    int64_t c = 0;
    int32_t start = 0;
    int32_t breakLen = 0;
    int64_t breakWidth = 0;
    const auto emit = [&](int32_t length, int64_t width) {
        maxWidth = std::max(maxWidth, static_cast<int32_t>(width));
        spans.push_back({length, static_cast<int32_t>(width)});
        start += length;
        c -= width * 64;
        breakLen = 0;
        breakWidth = 0;
    };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t first = i;  // the glyph's first index (a marker spans three)
        const char16_t ch = character_at(text, infos[i].cluster);
        int32_t image = 0;
        if (image_marker_at(text, infos[i].cluster, imageCount, image)) {
            const float share = static_cast<float>(W) * imageLocations[image].z * 64.0f;
            contributions[i] = static_cast<int64_t>(share);
            c += contributions[i];
            i = std::min(i + 2, count - 1);  // the digit and the bracket add nothing
        } else if (any_image_marker_at(text, infos[i].cluster)) {
            i = std::min(i + 2, count - 1);  // an image the list lacks: nothing, taking no room
        } else if (ch != u'\n') {
            contributions[i] = positions[i].x_advance;
            c += contributions[i];
        }
        if (ch == u'\n' || ch == u' ') {
            breakLen = i + 1 - start;
            breakWidth = c >> 6;
        } else if (wrap) {
            // A glyph that overflows goes to the next line: after the line's
            // last space, else between glyphs, until what is carried fits or
            // the glyph stands alone.
            while ((c >> 6) > W && first > start) {
                if (breakLen > 0) {
                    emit(breakLen, breakWidth);
                    continue;
                }
                const int32_t j = kinsoku_cut(text, infos, start, first - 1);
                int64_t kept = c;
                for (int32_t k = j + 1; k <= i; ++k) kept -= contributions[k];
                emit(j + 1 - start, kept >> 6);
            }
        }
        if (i == count - 1 || ch == u'\n') emit(i + 1 - start, c >> 6);
    }
}

}  // namespace platform

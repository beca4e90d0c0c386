#pragma once
// SkySearchMemo: where the sky search's two probes of a side ended, kept per
// thread for the next searches of the same world. A probe slides the
// newcomer's ellipse through the decor's zones and costs more than all the
// rest of a search, and the three kinds of a side (and every caller asking
// within a frame) ask the same probes.
//
// Exact: an answer is given back only for a world equal in everything the
// search reads (the view, the dynamic walls, and each decor zone's activity,
// kind as walkable or collision, points and order); meeting another world
// empties the memo. An answer from the memo is therefore the one a fresh
// search makes, whatever game state, level or decor is current, and so the
// memo decides nothing. Per thread, as quiet copies step on others;
// allocates only when a decor has more zones or points than any before.

#include "core/fix_bounding_box2d.h"
#include "core/fix_vec2.h"
#include "schema/level_runtime_records.h"

#include <array>
#include <span>
#include <vector>

class DecorData;

namespace game {

class SkySearchMemo {
public:
    // The ends of one side's probes: the top and bottom of the walkable
    // ground above and below its inner point.
    struct Ends {
        FixVec2 top, bottom;
    };

    // The thread's memo, holding answers for this world only.
    static SkySearchMemo& for_world(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall, const DecorData* decor,
                                    std::span<const ZoneInstance_s> instances);

    // The ends kept for a side and margin, or none.
    const Ends* find(bool onLeft, FixVec2 margin) const;
    void keep(bool onLeft, FixVec2 margin, Ends ends);

private:
    struct Answer {
        bool onLeft;
        FixVec2 margin;
        Ends ends;
    };
    static constexpr size_t answerRoom = 8;  // two sides of a few margins; the oldest gives way

    bool holds(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall, const DecorData* decor,
               std::span<const ZoneInstance_s> instances) const;
    void take(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall, const DecorData* decor,
              std::span<const ZoneInstance_s> instances);

    FixBoundingBox2d_s _view{FixVec2::maxValue, FixVec2::minValue};  // no view: holds nothing at first
    Fix _rightWall, _leftWall;
    std::vector<uint8_t> _kinds;    // each zone as the search reads it: none, walkable or collision
    std::vector<int32_t> _counts;   // the points of each zone that is not `none`
    std::vector<FixVec2> _points;   // those zones' points, one after the other
    std::array<Answer, answerRoom> _answers{};
    size_t _answerCount = 0;
    size_t _nextAnswer = 0;
};

}  // namespace game

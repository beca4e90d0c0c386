#pragma once
// SpawnSearchMemo: what the spawn-location search worked out about the
// world as it stood, kept per thread for the next searches of the same
// world: the view, its four sides clipped to the walkable ground, the sky
// search's two ground points and where its probes of a side ended. The
// three kinds of a side clip the same side, the six sky kinds stand on the
// same ground points, the three of a side slide the same probes, and every
// caller asking within a frame asks them all again.
//
// Exact: what it holds is given back only for a world equal in everything
// the search reads (the cameras' centres and heights, from which the view
// is worked out as game::CamerasBounds works it out; the dynamic walls; and
// each decor zone's activity, kind as walkable or collision, points and
// order); meeting another world empties the memo. An answer from the memo
// is therefore the one a fresh search makes, whatever game state, level or
// decor is current, and so the memo decides nothing.
//
// Cost: each search compares the world once (the cameras and the zones the
// search reads, point by point, and for the sky the walls). Per thread, as quiet copies step
// on others; allocates only when a decor has more zones or points, or a
// level more cameras, than any before.

#include "core/fix_bounding_box2d.h"
#include "core/fix_vec2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class SpawnSearchMemo {
public:
    // A side of the view clipped to the walkable ground
    // (game::line_inside_collision), once `known`.
    struct Clip {
        bool known = false;
        bool clipped = false;
        FixVec2 low, high;
    };
    enum class Side : uint8_t { left, right, back, front };

    // The sky search's ground points, left and right.
    struct Ground {
        FixVec2 left, right;
    };
    // The ends of one side's probes: the top and bottom of the walkable
    // ground above and below its inner point.
    struct Ends {
        FixVec2 top, bottom;
    };

    // The thread's memo, holding what it holds for the current game's world
    // only. The sky's answers hold for the dynamic walls too, which only the
    // sky search looks up (hold_current_walls).
    static SpawnSearchMemo& for_current_world();
    void hold_current_walls();

    // game::CamerasBounds as it stands.
    const FixBoundingBox2d_s& view() const { return _view; }
    Clip& side(Side side) { return _sides[static_cast<size_t>(side)]; }

    // The ground points or ends kept for a margin (and side), or none.
    const Ground* find_ground(FixVec2 margin) const;
    void keep_ground(FixVec2 margin, Ground ground);
    const Ends* find_ends(bool onLeft, FixVec2 margin) const;
    void keep_ends(bool onLeft, FixVec2 margin, Ends ends);

private:
    // A few margins' answers; the oldest gives way.
    template <class T>
    struct Answers {
        struct Answer {
            bool onLeft;
            FixVec2 margin;
            T value;
        };
        static constexpr size_t room = 8;
        std::array<Answer, room> answers{};
        size_t count = 0;
        size_t next = 0;

        const T* find(bool onLeft, FixVec2 margin) const;
        void keep(bool onLeft, FixVec2 margin, T value);
    };
    struct CameraKey {
        Fix x, y, sizeY;
        friend bool operator==(const CameraKey&, const CameraKey&) = default;
    };
    struct World;

    bool holds(const World& world) const;
    void take(const World& world);

    std::vector<CameraKey> _cameras;  // the non-null cameras, in the list's order
    bool _hasLevel = false;
    bool _hasCameraList = false;
    FixBoundingBox2d_s _view;
    bool _wallsKnown = false;  // the sky's answers hold for these walls
    Fix _rightWall, _leftWall;
    std::vector<uint8_t> _kinds;   // each zone as the search reads it: none, walkable or collision
    std::vector<int32_t> _counts;  // the points of each zone that is not `none`
    std::vector<FixVec2> _points;  // those zones' points, one after the other
    bool _holdsAny = false;        // false until a world is taken
    std::array<Clip, 4> _sides{};
    Answers<Ground> _ground;
    Answers<Ends> _ends;
};

}  // namespace game

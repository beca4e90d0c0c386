#pragma once
// What the background pass's world keeps from one pass to the next, per
// thread: the active decor zones' edges with a grid of the cells they
// reach, the level objects' zones as placed, and a free box for each place
// of the pass's walk (gameplay/world_collision.h). Private to the world
// collision's files. Allocates nothing once its lists have grown.

#include "core/fix_bounding_box2d.h"
#include "core/fix_line_segment2d.h"
#include "core/list.h"
#include "core/list_of_struct.h"
#include "core/string.h"
#include "core/zone.h"
#include "gameplay/world_collision.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

class DecorData;
class PhysicalObjectBase;

namespace game::world_kept {

// A level object's collision zone, looked up once for a run of casts, with
// the box of its points unplaced and placed where the object stands: a cast
// whose box misses the placed box meets none of its edges.
struct KeptZone {
    PhysicalObjectBase* object;
    const Zone_s* zone;
    FixVec2 offset;  // where it is placed: its object's level-space position
    bool mirror;     // and the mirroring of its object's sprite
    int32_t count;   // its points, copied into Kept::zonePoints in zone order
    FixBoundingBox2d_s local;
    FixBoundingBox2d_s placed;
};

// A level object as the kept zones were made from it, in the level's order,
// with what its zone's answer rests on: its kind and, for a zone read from
// its definition, that definition's path (where it lies in the object and
// the text it held). Its zone is asked again only when those change, when
// the asset cache's version moves, or at every world for a kind whose zone
// rests on something else.
struct KeptObject {
    const PhysicalObjectBase* object;
    const std::type_info* kind;
    const String* path;
    String text;
    bool ask;
    const Zone_s* zone;
    bool hasZone;  // two points or more: a kept zone
};

// An edge of an active decor zone as a cast adds it, with its box; a hole's
// edges count only for the casters that holes block.
struct KeptEdge {
    FixLineSegment2d_s segment;
    FixBoundingBox2d_s box;
    bool hole;
};

// The kept edges over a grid of the level: at most 64 columns of x and 64
// rows of y, each a power of two of raw steps wide, spanning the edges'
// boxes. A cell is marked when some edge's box reaches into it, and a
// column's bits name the edges whose boxes reach into it: a box spanning
// no marked cell meets no edge, and any other is tested only against the
// edges of the columns it spans, in their order.
class EdgeGrid {
public:
    void build(const std::vector<KeptEdge>& edges);
    // Calls `visit` with the index of every edge that may touch `box`, in
    // ascending order.
    template <class Visit>
    void for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const;

private:
    static constexpr int32_t cellCount = 64;
    // One direction of the grid: cells of 2^shift raw steps from low on,
    // covering low..high; offsets from low are taken unsigned, as high - low
    // may pass the largest int32_t.
    struct Axis {
        int32_t low = 0, high = 0;
        int32_t shift = 0;
        void span(int32_t from, int32_t to)
        {
            low = from;
            high = to;
            shift = 0;
            while ((offset(high) >> shift) >= static_cast<uint32_t>(cellCount)) ++shift;
        }
        uint32_t offset(int32_t raw) const { return static_cast<uint32_t>(raw) - static_cast<uint32_t>(low); }
        int32_t cell(int32_t raw) const { return static_cast<int32_t>(offset(raw) >> shift); }
        // The cells from..to spans, clamped to the axis; false when it
        // misses the axis.
        bool cells(int32_t from, int32_t to, int32_t& first, int32_t& last) const
        {
            if (to < low || high < from) return false;
            first = from < low ? 0 : cell(from);
            last = cell(high < to ? high : to);
            return true;
        }
    };
    static uint64_t bits(int32_t first, int32_t last) { return (~uint64_t{0} >> (63 - last)) & (~uint64_t{0} << first); }
    // The columns and rows `box` spans; false when it spans no marked cell
    // (boxes that meet share a point, and so the cell of that point).
    bool spans(const FixBoundingBox2d_s& box, int32_t& first, int32_t& last, int32_t& bottom, int32_t& top) const
    {
        if (_empty || !_x.cells(box.min.x.raw, box.max.x.raw, first, last) ||
            !_y.cells(box.min.y.raw, box.max.y.raw, bottom, top))
            return false;
        const uint64_t rows = bits(bottom, top);
        for (int32_t c = first; c <= last; ++c)
            if ((_marked[static_cast<size_t>(c)] & rows) != 0) return true;
        return false;
    }

    Axis _x, _y;
    bool _empty = true;  // no edges: nothing is near anything
    std::array<uint64_t, cellCount> _marked{};  // bit r of column c: cell (c, r) marked
    std::vector<uint64_t> _columns;           // cellCount columns of _words words
    int32_t _words = 0;
};

template <class Visit>
void EdgeGrid::for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const
{
    int32_t first, last, bottom, top;
    if (!spans(box, first, last, bottom, top)) return;
    for (int32_t w = 0; w < _words; ++w) {
        uint64_t word = 0;
        for (int32_t c = first; c <= last; ++c) word |= _columns[static_cast<size_t>(c * _words + w)];
        for (; word != 0; word &= word - 1) visit(w * 64 + std::countr_zero(word));
    }
}

// What the kept edges were made from, zone by zone: how each zone counted
// (not, as walls, as a hole) and the points of those that count. The edges
// are made again only when a pass finds the decor otherwise: another decor,
// zones turned on or off, or points edited in place.
struct EdgeSource {
    enum class Kind : uint8_t { none, solid, hole };
    struct Counted {
        Kind kind;
        int32_t count;  // its points (none for a zone that does not count)
    };
    std::vector<Counted> zones;
    std::vector<FixVec2> points;
};

struct Kept {
    // The objects and zones as they stood at the last world, compared with
    // the level's at each world and made again only when they differ
    // otherwise than by where the zones' objects stand.
    std::vector<KeptObject> objects;
    std::vector<KeptZone> zones;
    std::vector<FixVec2> zonePoints;
    bool objectsMade = false;
    uint32_t objectsVersion = 0;  // the asset cache's version they were made at
    // The zones and points before a making, to tell which of them moved.
    std::vector<KeptZone> lastZones;
    std::vector<FixVec2> lastZonePoints;
    std::vector<KeptEdge> edges;
    EdgeGrid grid;
    EdgeSource source;
    bool made = false;
    ListOfStruct<FixLineSegment2d_s> gathered{16};
    // What lies in the way: moves on whenever the kept edges are made again
    // or a zone is placed otherwise, and so ends every free box made before.
    uint64_t obstacles = 1;
    // For each place of a pass's walk, a box that meets no kept edge and no
    // kept zone's edge as they stood at `obstacles`.
    std::vector<CastWorld::FreeBox> free;

    // A zone placed anew ends the free boxes that meet it; one that left a
    // place leaves the boxes free.
    void end_free_boxes_meeting(const FixBoundingBox2d_s& box)
    {
        for (CastWorld::FreeBox& entry : free)
            if (entry.obstacles == obstacles && entry.box.intersects(box)) entry.obstacles = 0;
    }
};

// The thread's kept lists.
Kept& kept();

// A kept zone's box where its object stands, mirrored with its sprite.
FixBoundingBox2d_s placed_box(const KeptZone& zone);

// Makes the kept edges again when the decor's active zones are not what
// they were made from.
void keep_decor_edges(const DecorData& decor, std::span<const ZoneInstance_s> instances);

// Brings the kept zones to the level objects `objects` (none: no level):
// a zone whose object stands elsewhere or turned round is placed anew,
// ending the free boxes it now meets; other objects, zones or points make
// them all again and end every free box.
void keep_object_zones(const List<std::shared_ptr<PhysicalObjectBase>>* objects);

}  // namespace game::world_kept

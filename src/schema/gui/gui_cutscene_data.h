#pragma once
// GUI cut-scenes: GuiCutsceneData, kind part 16 of the node message, plays
// keyframed tracks on other nodes of its GUI tree. A track names its target
// node and keeps four keyframe arrays (offset, colour, scale, time), each
// always in ascending `Time` order: the property setters store a sorted copy
// (stable: keys with equal times keep their order), so a track read from a
// message with keys out of order writes them back in order. A keyframe is one
// of four kinds of the abstract Keyframe; its message begins with the kind
// part (2, 3, 4 or 6), then `Time` (1) and `easeType` (5). A keyframe message
// without a kind part first fails with "No parameterless constructor found
// for GuiCutsceneData+Keyframe"; a key of another kind under an array's field
// raises InvalidCastException.

#include "core/array.h"
#include "core/color.h"
#include "core/easings.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_node_data.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

class GuiCutsceneData : public GuiNodeData {
public:
    // The four animated properties of a track, as indices of its keyframe table.
    enum class TrackTypeEnum : int32_t { offset, color, scale, cursor, count };

    // One key: a frame of the cut-scene (1/60 s each) and the easing curve
    // from this key to the next.
    class Keyframe {
    public:
        virtual ~Keyframe() = 0;
        class Offset;
        class Color;
        class Scale;
        class Cursor;

        int32_t Time() const { return _time; }
        void set_Time(int32_t value) { _time = value; }

        CurveKeyTypeEnum easeType = CurveKeyTypeEnum::hold;

    private:
        int32_t _time = 0;
    };

    // One animated target node.
    class CutsceneTrack {
    public:
        using OffsetKeys = Array<std::shared_ptr<Keyframe::Offset>>;
        using ColorKeys = Array<std::shared_ptr<Keyframe::Color>>;
        using ScaleKeys = Array<std::shared_ptr<Keyframe::Scale>>;
        using CursorKeys = Array<std::shared_ptr<Keyframe::Cursor>>;

        // Name of the target node, searched from the root of the GUI tree.
        String targetGui = "";
        // Not read by the cut-scene's update.
        String trackName = "";
        // The keys blended at the current time, one per property (run time only).
        std::array<std::shared_ptr<Keyframe>, static_cast<size_t>(TrackTypeEnum::count)> _blendedKeyframe;

        // Each getter gives its slot (null when the slot holds no array); each
        // setter stores a new array of the same keys in time order, or
        // empties the slot for null, and leaves the array handed in as it was.
        OffsetKeys OffsetKeyframeArray() const { return slot<TrackTypeEnum::offset>(); }
        void set_OffsetKeyframeArray(OffsetKeys keys) { slot<TrackTypeEnum::offset>() = in_time_order(keys); }
        ColorKeys ColorKeyframeArray() const { return slot<TrackTypeEnum::color>(); }
        void set_ColorKeyframeArray(ColorKeys keys) { slot<TrackTypeEnum::color>() = in_time_order(keys); }
        ScaleKeys ScaleKeyframeArray() const { return slot<TrackTypeEnum::scale>(); }
        void set_ScaleKeyframeArray(ScaleKeys keys) { slot<TrackTypeEnum::scale>() = in_time_order(keys); }
        CursorKeys CursorKeyframeArray() const { return slot<TrackTypeEnum::cursor>(); }
        void set_CursorKeyframeArray(CursorKeys keys) { slot<TrackTypeEnum::cursor>() = in_time_order(keys); }

    private:
        // Indexed by TrackTypeEnum.
        using KeyframeTable = std::tuple<OffsetKeys, ColorKeys, ScaleKeys, CursorKeys>;
        template <TrackTypeEnum Type>
        using SlotOf = std::tuple_element_t<static_cast<size_t>(Type), KeyframeTable>;

        template <TrackTypeEnum Type>
        SlotOf<Type>& slot()
        {
            return std::get<static_cast<size_t>(Type)>(_keyframeTable);
        }
        template <TrackTypeEnum Type>
        const SlotOf<Type>& slot() const
        {
            return std::get<static_cast<size_t>(Type)>(_keyframeTable);
        }

        // Null keys (never read from a message, and never written) go last.
        template <class K>
        static Array<std::shared_ptr<K>> in_time_order(const Array<std::shared_ptr<K>>& keys)
        {
            if (keys.is_null()) return {};
            std::vector<std::shared_ptr<K>> sorted(keys.begin(), keys.end());
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                if (!a || !b) return a && !b;
                return a->Time() < b->Time();
            });
            return Array<std::shared_ptr<K>>::from(sorted);
        }

        KeyframeTable _keyframeTable{OffsetKeys(0), ColorKeys(0), ScaleKeys(0), CursorKeys(0)};
    };

    // Length in frames of 1/60 s.
    int32_t cutsceneGlobalDuration = 0;
    // True: after the last frame the time starts again at 0; false: the time
    // stays on the last frame and the cut-scene counts as finished and paused.
    bool loop = false;
    bool startPaused = false;
    Array<std::shared_ptr<CutsceneTrack>> cutsceneTrackArray = Array<std::shared_ptr<CutsceneTrack>>(0);
};
inline GuiCutsceneData::Keyframe::~Keyframe() = default;

// A key of the target's position offset.
class GuiCutsceneData::Keyframe::Offset : public GuiCutsceneData::Keyframe {
public:
    Vec2 positionOffset() const { return _positionOffset; }
    void set_positionOffset(Vec2 value) { _positionOffset = value; }

private:
    Vec2 _positionOffset;
};

// A key of the target's colour, which replaces the target's own colour.
class GuiCutsceneData::Keyframe::Color : public GuiCutsceneData::Keyframe {
public:
    Color_s color = Color_s::white;
};

// A key of the target's scale.
class GuiCutsceneData::Keyframe::Scale : public GuiCutsceneData::Keyframe {
public:
    Vec2 scale{1.0f, 1.0f};
};

// A key of the target node's time (a stage title's letter animation, for one).
class GuiCutsceneData::Keyframe::Cursor : public GuiCutsceneData::Keyframe {
public:
    float cursor = 0.0f;
};

KEX_CLASS(GuiCutsceneData::Keyframe,
    KEX_PROPERTY(1, Time),
    KEX_FIELD(5, easeType),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)
KEX_SUBCLASS(GuiCutsceneData::Keyframe::Offset, GuiCutsceneData::Keyframe, 2,
    KEX_PROPERTY(1, positionOffset))
KEX_SUBCLASS(GuiCutsceneData::Keyframe::Color, GuiCutsceneData::Keyframe, 3,
    KEX_FIELD(1, color))
KEX_SUBCLASS(GuiCutsceneData::Keyframe::Scale, GuiCutsceneData::Keyframe, 4,
    KEX_FIELD(1, scale))
KEX_SUBCLASS(GuiCutsceneData::Keyframe::Cursor, GuiCutsceneData::Keyframe, 6,
    KEX_FIELD(1, cursor))
KEX_CLASS(GuiCutsceneData::CutsceneTrack,
    KEX_FIELD(1, targetGui),
    KEX_PROPERTY(2, OffsetKeyframeArray),
    KEX_PROPERTY(3, ColorKeyframeArray),
    KEX_PROPERTY(4, ScaleKeyframeArray),
    KEX_FIELD(5, trackName),
    KEX_PROPERTY(6, CursorKeyframeArray),
    KEX_PROTO_ROOT)
KEX_SUBCLASS(GuiCutsceneData, GuiNodeData, 16,
    KEX_FIELD(1, cutsceneGlobalDuration),
    KEX_FIELD(2, loop),
    KEX_FIELD(3, startPaused),
    KEX_FIELD(6, cutsceneTrackArray),
    KEX_TYPE_LABEL("Cutscene"))

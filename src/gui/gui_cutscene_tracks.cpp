#include "gui/gui_cutscene_tracks.h"

#include "core/easings.h"

#include <algorithm>
#include <memory>

namespace {

template <class K>
struct KeyPair {
    const K* first = nullptr;
    const K* second = nullptr;
};

// Scanning from the last key: first is the last key at or before the time,
// second the key after it (first itself at the end).
template <class K>
KeyPair<K> find_keyframes(const Array<std::shared_ptr<K>>& keys, float time)
{
    if (keys.is_null() || keys.Length() == 0) return {};
    if (keys.Length() == 1) return {keys[0].get(), keys[0].get()};
    for (int32_t i = keys.Length() - 1; i >= 0; --i) {
        const K* key = keys[i].get();
        if (!key || static_cast<float>(key->Time()) * cutsceneFrameDuration > time) continue;
        const K* next = i + 1 < keys.Length() && keys[i + 1] ? keys[i + 1].get() : key;
        return {key, next};
    }
    return {};
}

// The eased share of the way from first to second at the time.
template <class K>
float blend_of(const KeyPair<K>& pair, float time)
{
    const float ta = static_cast<float>(pair.first->Time()) / 60.0f;
    const float span = static_cast<float>(pair.second->Time()) / 60.0f - ta;
    float t = 0.0f;
    if (span > 0.0f) t = std::min((time - ta) / span, 1.0f);
    return easings::interpolate(t, pair.first->easeType);
}

Vec2 mix(Vec2 a, Vec2 b, float e)
{
    return {a.x * (1.0f - e) + b.x * e, a.y * (1.0f - e) + b.y * e};
}

float mix(float a, float b, float e)
{
    return a * (1.0f - e) + b * e;
}

Color_s mix(Color_s a, Color_s b, float e)
{
    return a * (1.0f - e) + b * e;
}

// The value at the time, or `initial` before the first key or without keys.
template <class K, class V, class Read>
V value_at(const Array<std::shared_ptr<K>>& keys, float time, V initial, Read read)
{
    const KeyPair<K> pair = find_keyframes(keys, time);
    if (!pair.first) return initial;
    if (pair.first == pair.second) return read(*pair.first);
    return mix(read(*pair.first), read(*pair.second), blend_of(pair, time));
}

}  // namespace

CutsceneTrackValues evaluate_track(const GuiCutsceneData::CutsceneTrack& track, float time)
{
    using Keyframe = GuiCutsceneData::Keyframe;
    CutsceneTrackValues values;
    values.positionOffset = value_at(track.OffsetKeyframeArray(), time, values.positionOffset,
                                     [](const Keyframe::Offset& key) { return key.positionOffset(); });
    values.color =
        value_at(track.ColorKeyframeArray(), time, values.color, [](const Keyframe::Color& key) { return key.color; });
    values.scale =
        value_at(track.ScaleKeyframeArray(), time, values.scale, [](const Keyframe::Scale& key) { return key.scale; });
    values.cursor = value_at(track.CursorKeyframeArray(), time, values.cursor,
                             [](const Keyframe::Cursor& key) { return key.cursor; });
    return values;
}

#include "schema/level_object.h"

#include "core/exact_cast.h"
#include "core/exceptions.h"
#include "schema/commands/flow_commands.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

void LevelObject::on_asset_modified()
{
    if (id != -1 || _parentGroup == nullptr) return;
    std::vector<int32_t> taken;
    for (const std::shared_ptr<LevelObject>& sibling : _parentGroup->childArray)
        if (sibling && sibling.get() != this && dynamic_type(*sibling) == typeid(*this)) taken.push_back(sibling->id);
    int32_t free = 0;
    while (std::find(taken.begin(), taken.end(), free) != taken.end()) ++free;
    id = free;
}

const LevelObject::Group* LevelObject::get_RootGroup() const
{
    const LevelObject* node = this;
    while (node->_parentGroup != nullptr) node = node->_parentGroup;
    return dynamic_cast<const Group*>(node);
}

namespace {

using Keyframe = LevelObject::Timeline::Keyframe;

// The keyframes of one time as one: the only one, or a new keyframe running
// a `multiple` of their commands in their order.
std::shared_ptr<Keyframe> joined(const std::vector<std::shared_ptr<Keyframe>>& run)
{
    if (run.size() == 1) return run.front();
    auto multiple = std::make_shared<FunctionData::multiple>();
    multiple->_globalId = -1;
    multiple->functionArray = Array<std::shared_ptr<FunctionData>>(static_cast<int32_t>(run.size()));
    for (size_t i = 0; i < run.size(); ++i) multiple->functionArray[static_cast<int32_t>(i)] = run[i]->function;
    auto keyframe = std::make_shared<Keyframe>();
    keyframe->set_Time(run.front()->Time());
    keyframe->function = std::move(multiple);
    return keyframe;
}

}  // namespace

void LevelObject::Timeline::on_asset_modified()
{
    LevelObject::on_asset_modified();
    std::vector<std::shared_ptr<Keyframe>> sorted(keyframeArray.begin(), keyframeArray.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->Time() < b->Time(); });
    std::vector<std::shared_ptr<Keyframe>> kept;
    for (size_t first = 0; first < sorted.size();) {
        size_t end = first + 1;
        while (end < sorted.size() && sorted[end]->Time() == sorted[first]->Time()) ++end;
        kept.push_back(joined({sorted.begin() + static_cast<std::ptrdiff_t>(first), sorted.begin() + static_cast<std::ptrdiff_t>(end)}));
        first = end;
    }
    _sortedKeyframeArray = Array<std::shared_ptr<Keyframe>>::from(kept);
}

// A timeline filed as an asset of its own (one the game spawns, the failed
// challenge's among them) belongs to no level, so nothing sorts its
// keyframes when it loads: it plays its authored keyframes as they stand,
// read in place (a quiet copy of the game may step beside the live one),
// so that it runs its commands and its end comes, rather than holding the
// game frozen with nothing to end it.
std::shared_ptr<LevelObject::Timeline::Keyframe> LevelObject::Timeline::get_keyframe(int32_t time) const
{
    if (frameDuration <= 0 || time % frameDuration != 0) return nullptr;
    const int32_t frame = time / frameDuration;
    if (_sortedKeyframeArray.is_null()) {
        std::vector<std::shared_ptr<Keyframe>> run;
        for (const std::shared_ptr<Keyframe>& keyframe : keyframeArray)
            if (keyframe && keyframe->Time() == frame) run.push_back(keyframe);
        return run.empty() ? nullptr : joined(run);
    }
    for (const std::shared_ptr<Keyframe>& keyframe : _sortedKeyframeArray) {
        if (keyframe->Time() == frame) return keyframe;
        if (keyframe->Time() > frame) break;
    }
    return nullptr;
}

int32_t LevelObject::Timeline::FrameCount() const
{
    if (_sortedKeyframeArray.is_null()) {
        int32_t last = 0;
        for (const std::shared_ptr<Keyframe>& keyframe : keyframeArray)
            if (keyframe) last = std::max(last, keyframe->Time());
        return last;
    }
    if (_sortedKeyframeArray.Length() == 0) return 0;
    return _sortedKeyframeArray[_sortedKeyframeArray.Length() - 1]->Time();
}

FixVec2 LevelObject::PlayerStartGrid::get_player_start_position(int32_t playerId) const
{
    FixVec2 offset;
    switch (playerId) {
    case -1:
    case 0: return position;
    case 1: offset = FixVec2(Fix(-0x28000), Fix()); break;
    case 2: offset = FixVec2(Fix(-0x18000), Fix(0x18000)); break;
    case 3: offset = FixVec2(Fix::from_int(1), Fix(0x18000)); break;
    default: throw ArgumentOutOfRangeException("playerId");
    }
    return position + FixVec2(offset.x * offsetScale.x, offset.y * offsetScale.y);
}

FixBoundingBox2d_s LevelObject::CharacterSpawner::get_SpawnZone() const
{
    return FixBoundingBox2d_s::new_expand_around(position, size);
}

FixBoundingBox2d_s LevelObject::CharacterTrigger::get_Bounds() const { return {position, position + size}; }

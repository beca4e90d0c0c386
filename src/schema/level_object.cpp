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

void LevelObject::Timeline::on_asset_modified()
{
    LevelObject::on_asset_modified();
    std::vector<std::shared_ptr<Keyframe>> sorted(keyframeArray.begin(), keyframeArray.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->Time() < b->Time(); });
    std::vector<std::shared_ptr<Keyframe>> joined;
    for (size_t first = 0; first < sorted.size();) {
        size_t end = first + 1;
        while (end < sorted.size() && sorted[end]->Time() == sorted[first]->Time()) ++end;
        if (end - first == 1) {
            joined.push_back(sorted[first]);
        } else {
            auto multiple = std::make_shared<FunctionData::multiple>();
            multiple->_globalId = -1;
            multiple->functionArray = Array<std::shared_ptr<FunctionData>>(static_cast<int32_t>(end - first));
            for (size_t i = first; i < end; ++i) multiple->functionArray[static_cast<int32_t>(i - first)] = sorted[i]->function;
            auto keyframe = std::make_shared<Keyframe>();
            keyframe->set_Time(sorted[first]->Time());
            keyframe->function = std::move(multiple);
            joined.push_back(std::move(keyframe));
        }
        first = end;
    }
    _sortedKeyframeArray = Array<std::shared_ptr<Keyframe>>::from(joined);
}

std::shared_ptr<LevelObject::Timeline::Keyframe> LevelObject::Timeline::get_keyframe(int32_t time) const
{
    if (frameDuration <= 0 || time % frameDuration != 0 || _sortedKeyframeArray.is_null()) return nullptr;
    const int32_t frame = time / frameDuration;
    for (const std::shared_ptr<Keyframe>& keyframe : _sortedKeyframeArray) {
        if (keyframe->Time() == frame) return keyframe;
        if (keyframe->Time() > frame) break;
    }
    return nullptr;
}

int32_t LevelObject::Timeline::FrameCount() const
{
    if (_sortedKeyframeArray.is_null() || _sortedKeyframeArray.Length() == 0) return 0;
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

/*
 * Flattens a level's tree of groups into lookup arrays and answers queries from them. When the
 * root asset is modified, a ListsBuilder walks the tree depth first, numbering each object within
 * its kind and sorting non-group objects into the permanent list or a scene's list, and then
 * stores its lists in the LevelData. The position and timeline queries read those arrays, so they
 * reflect the tree as it was at the last rebuild.
 */
#include "schema/level_data.h"

#include "core/exact_cast.h"
#include "core/utils_collections.h"

#include <tuple>
#include <vector>

namespace {

template <class T>
using Objects = LevelData::Objects<T>;

// The walk's lists, one per kind, then turned into the level's arrays.
class ListsBuilder {
public:
    explicit ListsBuilder(LevelData& level) : _level(level) {}

    // Visits the roots in stored order, which fixes the scene order and the ids; null roots are
    // skipped and take up no number.
    void walk(const Array<std::shared_ptr<LevelObject::Group>>& roots)
    {
        for (const std::shared_ptr<LevelObject::Group>& root : roots)
            if (root) visit(root, nullptr);
    }

    void finish()
    {
        // Has to come first, because the loops below read the timeline and AI position arrays that
        // this fills.
        std::apply([this](auto&... lists) { (store(lists), ...); }, _byKind);
        std::vector<std::shared_ptr<FunctionData>> functions;
        for (const std::shared_ptr<LevelObject::Timeline>& timeline : _level._timelineArray) {
            for (const std::shared_ptr<LevelObject::Timeline::Keyframe>& keyframe : timeline->keyframeArray) {
                if (!keyframe || !keyframe->function) continue;
                // The id is the function's index in _functionDataArray, counted across all
                // timelines. With keyframes (function, none, function) in one timeline and
                // (function) in the next, the ids are 0, 1 and 2.
                keyframe->function->_globalId = static_cast<int32_t>(functions.size());
                functions.push_back(keyframe->function);
            }
        }
        _level._functionDataArray = Objects<FunctionData>::from(functions);
        // Runs parallel to _aiPositionArray: index i in both means the same AI position.
        _level._aiPositionVecArray = Array<FixVec2>(_level._aiPositionArray.Length());
        for (int32_t i = 0; i < _level._aiPositionArray.Length(); ++i)
            _level._aiPositionVecArray[i] = _level._aiPositionArray[i]->position;
        _level._permanentObjectArray = Objects<LevelObject>::from(_permanent);
        _level._sceneGroupBySceneId = Objects<LevelObject::Group>::from(_sceneGroups);
        // Shares its index with _sceneGroupBySceneId, since visit extends both lists together; a
        // scene without objects keeps an empty entry.
        _level._objectArrayBySceneId = Array<Objects<LevelObject>>(static_cast<int32_t>(_scenes.size()));
        for (size_t i = 0; i < _scenes.size(); ++i)
            _level._objectArrayBySceneId[static_cast<int32_t>(i)] = Objects<LevelObject>::from(_scenes[i]);
    }

private:
    using Group = LevelObject::Group;

    // Handles an object before its children. Its parent, id and scene are set before
    // on_asset_modified runs on it, but its descendants have not been visited by then.
    void visit(const std::shared_ptr<LevelObject>& object, Group* parent)
    {
        object->_parentGroup = parent;
        // With several directors, the last one visited wins. This cast also accepts derived types,
        // unlike the exact match in collect.
        if (auto director = std::dynamic_pointer_cast<LevelObject::ChallengeDirector>(object))
            _level._challengeDirector = director;
        // Offers the object to every list; at most one takes it, because the kinds are distinct
        // and collect compares exact types.
        std::apply([&](auto&... lists) { (collect(object, lists), ...); }, _byKind);
        auto group = std::dynamic_pointer_cast<Group>(object);
        if (!group) place_in_scene(object);
        object->on_asset_modified();
        if (!group) return;
        // Only root groups choose the destination. A nested group's own groupType is not
        // consulted, so everything below a root lands in the same list however deep it lies.
        if (parent == nullptr) {
            _groupType = group->groupType;
            if (group->IsScene()) {
                _sceneGroups.push_back(group);
                _scenes.emplace_back();
            }
        }
        for (const std::shared_ptr<LevelObject>& child : group->childArray)
            if (child) visit(child, group.get());
    }

    // Objects from nested groups are added flat. With the roots permanent, scene, scene, an object
    // anywhere under the third root goes to _scenes[1].
    void place_in_scene(const std::shared_ptr<LevelObject>& object)
    {
        if (_groupType == Group::GroupTypeEnum::permanent) {
            _permanent.push_back(object);
        } else {
            // The stored tree holds only groups at its top, and a root group
            // of a scene type opened this scene before its children.
            _scenes.back().push_back(object);
        }
    }

    template <class T>
    static void collect(const std::shared_ptr<LevelObject>& object, std::vector<std::shared_ptr<T>>& list)
    {
        // An object of a class derived from T is not collected as a T.
        if (dynamic_type(*object) != typeid(T)) return;
        // Taken before the push, so the id equals the object's index in its list: the third camera
        // trigger gets 2.
        object->_globalTypeSpecificId = static_cast<int32_t>(list.size());
        list.push_back(std::static_pointer_cast<T>(object));
    }

    template <class T>
    void store(const std::vector<std::shared_ptr<T>>& list)
    {
        array_of<T>() = Objects<T>::from(list);
    }

    // Maps a kind to its LevelData array at compile time. The final else stands for
    // ChallengeDirector, so a kind added to _byKind needs its own branch before it.
    template <class T>
    Objects<T>& array_of()
    {
        using L = LevelObject;
        if constexpr (std::is_same_v<T, L::CharacterSpawner>) return _level._characterSpawnerArray;
        else if constexpr (std::is_same_v<T, L::CameraTrigger>) return _level._cameraTriggerArray;
        else if constexpr (std::is_same_v<T, L::PlayerStartGrid>) return _level._playerStartGridArray;
        else if constexpr (std::is_same_v<T, L::GameplayArena>) return _level._gameplayArenaArray;
        else if constexpr (std::is_same_v<T, L::CustomTrigger>) return _level._customTriggerArray;
        else if constexpr (std::is_same_v<T, L::CharacterTrigger>) return _level._characterTriggerArray;
        else if constexpr (std::is_same_v<T, L::Timeline>) return _level._timelineArray;
        else if constexpr (std::is_same_v<T, L::PickupSpawner>) return _level._pickupSpawnerArray;
        else if constexpr (std::is_same_v<T, L::PhysicalObjectSpawner>) return _level._destroyableSpawnerArray;
        else if constexpr (std::is_same_v<T, L::PoliceAttackPosition>) return _level._policeAttackPositionArray;
        else if constexpr (std::is_same_v<T, L::HazardSpawner>) return _level._hazardSpawnerArray;
        else if constexpr (std::is_same_v<T, L::BallSpawner>) return _level._ballSpawnerArray;
        else if constexpr (std::is_same_v<T, L::DamageWallSpawner>) return _level._damageWallSpawnerArray;
        else if constexpr (std::is_same_v<T, L::AiPosition>) return _level._aiPositionArray;
        else if constexpr (std::is_same_v<T, L::ActivableSpawner>) return _level._activableSpawnerArray;
        else if constexpr (std::is_same_v<T, L::Group>) return _level._groupArray;
        else return _level._challengeDirectorArray;
    }

    LevelData& _level;
    std::tuple<std::vector<std::shared_ptr<LevelObject::CharacterSpawner>>,
               std::vector<std::shared_ptr<LevelObject::CameraTrigger>>,
               std::vector<std::shared_ptr<LevelObject::PlayerStartGrid>>,
               std::vector<std::shared_ptr<LevelObject::GameplayArena>>,
               std::vector<std::shared_ptr<LevelObject::CustomTrigger>>,
               std::vector<std::shared_ptr<LevelObject::CharacterTrigger>>,
               std::vector<std::shared_ptr<LevelObject::Timeline>>,
               std::vector<std::shared_ptr<LevelObject::PickupSpawner>>,
               std::vector<std::shared_ptr<LevelObject::PhysicalObjectSpawner>>,
               std::vector<std::shared_ptr<LevelObject::PoliceAttackPosition>>,
               std::vector<std::shared_ptr<LevelObject::HazardSpawner>>,
               std::vector<std::shared_ptr<LevelObject::BallSpawner>>,
               std::vector<std::shared_ptr<LevelObject::DamageWallSpawner>>,
               std::vector<std::shared_ptr<LevelObject::AiPosition>>,
               std::vector<std::shared_ptr<LevelObject::ActivableSpawner>>,
               std::vector<std::shared_ptr<LevelObject::Group>>,
               std::vector<std::shared_ptr<LevelObject::ChallengeDirector>>>
        _byKind;
    // Type of the root group being walked; it stays in force until the next root replaces it.
    Group::GroupTypeEnum _groupType = Group::GroupTypeEnum::scene;
    std::vector<std::shared_ptr<LevelObject>> _permanent;
    std::vector<std::shared_ptr<Group>> _sceneGroups;
    std::vector<std::vector<std::shared_ptr<LevelObject>>> _scenes;
};

}  // namespace

void LevelData::on_root_asset_modified(const String& /*path*/)
{
    // The walk only assigns a director when it finds one, so without this reset a removed director
    // would remain after a rebuild.
    _challengeDirector = nullptr;
    ListsBuilder builder(*this);
    // With a null groupArray the walk is skipped, but finish still runs and replaces the earlier
    // arrays with empty ones.
    if (!groupArray.is_null()) builder.walk(groupArray);
    builder.finish();
}

FixVec2 LevelData::get_PoliceAttackTransitionVector() const
{
    // Normalizing first makes the length 10 whatever the stored length: a direction of (3, 4)
    // gives about (6, 8).
    return policeAttackDirection.get_normalized() * Fix::from_int(10);
}

FixVec2 LevelData::get_police_attack_position(int32_t id) const
{
    const auto position = utils::try_get_or_clamp_index_at(_policeAttackPositionArray, id);
    // The lookup can yield null, and the caller then gets a default FixVec2 that it can't tell
    // from a real position of that value.
    return position ? position->position : FixVec2();
}

// Names need not be unique: the first match in walk order is used. On failure the output is
// overwritten with a default FixVec2, so a caller's earlier value does not survive.
bool LevelData::get_ai_position(const String& name, FixVec2& position) const
{
    for (const std::shared_ptr<LevelObject::AiPosition>& candidate : _aiPositionArray) {
        if (candidate->name == name) {
            position = candidate->position;
            return true;
        }
    }
    position = FixVec2();
    return false;
}

int32_t LevelData::get_SurvivalDynamicEventCount() const
{
    int32_t count = 0;
    for (const std::shared_ptr<LevelObject::Timeline>& timeline : _timelineArray)
        if (timeline->survivalEvent) ++count;
    return count;
}

// Turns n, counted from 0 among survival timelines only, into an index in _timelineArray. If only
// timelines 1 and 3 are survival events, n = 1 gives 3, while n = 2 or a negative n gives -1.
int32_t LevelData::get_survival_dynamic_event_timeline_id(int32_t n) const
{
    int32_t seen = 0;
    for (int32_t i = 0; i < _timelineArray.Length(); ++i) {
        if (!_timelineArray[i]->survivalEvent) continue;
        if (seen == n) return i;
        ++seen;
    }
    return -1;
}

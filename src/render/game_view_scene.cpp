/*
 * Flattens a game state into the lists of drawables and the facts that the view reads for one
 * frame. refresh empties everything, copies the state's fields, then takes the last level of the
 * state and wraps its characters, pickups, robots and objects. The wrappers sit in vectors owned
 * by the scene and the lists hold pointers into them, so a vector must not grow once its addresses
 * are listed, and the pointers hold only until the next refresh. When the state or its level is
 * missing, refresh stops early and the lists stay empty.
 */
#include "render/game_view_scene.h"

#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_properties.h"
#include "schema/main_root_content.h"
#include "persistence/asset_cache.h"
#include "render/com_to_drawing.h"
#include "render/object_sprite_groups.h"

namespace {

// Balls, activables, robot parts and destroyables draw through their own
// drawables, damage areas, walls and hazards' back sprites through their
// groups (both kept in storage whose room is reserved first so the listed
// pointers hold); every other object draws as its sprite.
void list_objects(const List<std::shared_ptr<PhysicalObjectBase>>& objects, std::vector<ViewPhysicalObject>& listed,
                  std::vector<LevelObjectDrawable>& drawables, std::vector<ObjectSpriteGroup>& groups)
{
    listed.clear();
    drawables.clear();
    groups.clear();
    if (objects.is_null()) return;
    // An object adds at most one entry to each of the two vectors, so Count() is room enough and
    // no emplace_back below moves an entry already pointed at.
    drawables.reserve(static_cast<size_t>(objects.Count()));
    groups.reserve(static_cast<size_t>(objects.Count()));
    for (const std::shared_ptr<PhysicalObjectBase>& object : objects) {
        // An object without a sprite is left out altogether, even if it would have a group.
        if (!object || !object->sprite) continue;
        ViewPhysicalObject view{nullptr, nullptr, ObjectSpriteGroup::layer_of(*object)};
        // The drawable stays null when the object does not draw its own sprite. Drawable and group
        // are decided apart, so one object can have both.
        if (ObjectSpriteGroup::draws_own_sprite(*object))
            view.drawable = LevelObjectDrawable::draws_itself(*object) ? &drawables.emplace_back(*object)
                                                                      : static_cast<ISortedDrawable*>(object->sprite.get());
        if (ObjectSpriteGroup::has_group(*object)) view.group = &groups.emplace_back(*object);
        listed.push_back(view);
    }
}

// Every robot's joints as drawables, then one group per robot over its own;
// the storage is sized first so the groups' spans hold.
void list_robots(const List<std::shared_ptr<RobotInstance>>& robots, std::vector<RobotJointDrawable>& joints,
                 std::vector<RobotDrawableGroup>& groups, std::vector<ISortedDrawableGroup*>& listed)
{
    joints.clear();
    groups.clear();
    listed.clear();
    if (robots.is_null()) return;
    // Null joints are counted too, so the total may be too high but never too low, which is what
    // keeps the spans taken below in place.
    size_t total = 0;
    for (const std::shared_ptr<RobotInstance>& robot : robots)
        if (robot && !robot->jointArray.is_null()) total += static_cast<size_t>(robot->jointArray.Length());
    joints.reserve(total);
    groups.reserve(static_cast<size_t>(robots.Count()));
    for (const std::shared_ptr<RobotInstance>& robot : robots) {
        if (!robot) continue;
        // Start of this robot's run in the shared joints: robots of 3 and 2 joints get the entries
        // 0 to 2 and 3 to 4. A robot without joints still gets a group, over an empty span.
        const size_t first = joints.size();
        if (!robot->jointArray.is_null())
            for (const std::shared_ptr<RobotJointInstance>& joint : robot->jointArray)
                if (joint) joints.emplace_back(*joint);
        groups.emplace_back(*robot, std::span<RobotJointDrawable>(joints.data() + first, joints.size() - first));
    }
    for (RobotDrawableGroup& group : groups) listed.push_back(&group);
}

}  // namespace

// A negative id means no survival run, and the other survival facts then keep their defaults; they
// also do when there is an id but no level. refresh tests the same id before it asks the level for
// a bonus.
void GameViewScene::read_survival_facts()
{
    _facts.survivalLevelId = game::get_SurvivalLevelId();
    if (_facts.survivalLevelId < 0) return;
    if (const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel()) {
        _facts.survivalLevelIsBoss = level->isBoss;
        _facts.survivalLevelNumber = level->levelId;
        _facts.survivalLevelFirstInLayer = survival::is_first_level_in_layer(*level);
    }
}

std::optional<BonusTexts> GameViewScene::bonus_texts(int32_t index, int32_t playerId) const
{
    // The texts read the player's character through the game facade.
    if (!_state || _state != game::state) return std::nullopt;
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // The index may come straight from the facts, where -1 can stand for no bonus, so it is
    // checked against both ends of the array.
    if (!config || config->bonusArray.is_null() || index < 0 || index >= config->bonusArray.Length()) return std::nullopt;
    const std::shared_ptr<SurvivalBonus>& bonus = config->bonusArray[index];
    if (!bonus) return std::nullopt;
    return BonusTexts{String(survival::get_localized_title(*bonus, playerId)),
                      String(survival::get_localized_description(*bonus, index, playerId))};
}

void GameViewScene::refresh(const std::shared_ptr<GameState>& state)
{
    _state = state;
    _facts = ViewGameFacts{};
    _camera = nullptr;
    _levelData = nullptr;
    _decor = nullptr;
    _characters.clear();
    _characterDrawables.clear();
    _pickups.clear();
    _pickupDrawables.clear();
    // Only the pointer lists are emptied here; the storage behind the two object lists is cleared
    // by list_objects when a level is read.
    _objects.clear();
    _glitchObjects.clear();
    _jointDrawables.clear();
    _robotGroups.clear();
    _robots.clear();
    _cameraZones.clear();
    // in_shallow_water reads these records between refreshes, so those of an earlier level must
    // not outlive it.
    _zoneInstances = Array<ZoneInstance_s>::empty();
    // A null state is allowed and simply leaves the scene empty.
    if (!state) return;

    _facts.framesElapsed = state->framesElapsed;
    _facts.isGameOver = state->isGameOver;
    _facts.versusResult = state->versusResult;
    _facts.currentCutsceneDataRef = state->currentCutsceneDataRef;
    _facts.currentCutsceneTimer = static_cast<float>(state->currentCutsceneTimer);
    _facts.goSpritePath = state->goSpriteRef.Path();
    _facts.goPosition = state->goPosition;
    _facts.goUsePosition = state->goUsePosition;
    _facts.onboardingTutorialMode = state->onboardingTutorialMode;
    _facts.onboardingTutorialTimer = static_cast<float>(state->onboardingTutorialTimer);
    _facts.playerCount = state->playerStateArray.is_null() ? 0 : state->playerStateArray.Length();
    if (state == game::state) {  // the channels read the facade's current state
        _facts.nextLevelTransitionCursor = com_to_drawing::NextLevelTransitionCursor();
        _facts.gotoBonusTransitionCursor = com_to_drawing::GotoBonusTransitionCursor();
        _facts.inUltraFreeze = com_to_drawing::IsInUltraFreeze();
        _facts.nextLevelTransitionDuration = game::NextLevelTransitionDuration();
        read_survival_facts();
    }

    if (state->levelStateList.is_null() || state->levelStateList.Count() == 0) return;
    // The last entry is the top level, the only one drawn: with two levels in the list it is index
    // 1.
    const std::shared_ptr<LevelState> level = state->levelStateList[state->levelStateList.Count() - 1];
    if (!level) return;
    if (_facts.survivalLevelId >= 0) {
        // Both start at -1, so that is what the facts hold if the level leaves them untouched, and
        // bonus_texts answers nothing for such an index.
        int32_t bonusId = -1;
        int32_t playerId = -1;
        _facts.bonusDescriptionWanted = level->get_bonus_and_player_for_description_display(bonusId, playerId);
        _facts.bonusIndex = bonusId;
        _facts.bonusPlayerId = playerId;
    }
    if (!level->cameraList.is_null() && level->cameraList.Count() > 0) _camera = level->cameraList[0];
    // The decor's path is found in the level data, so level data absent from the cache also means
    // no decor and no camera zones this frame.
    _levelData = asset_cache::try_get_asset_in_cache<LevelData>(level->levelDataRef.Path());
    if (_levelData) _decor = asset_cache::try_get_asset_in_cache<DecorData>(_levelData->decorDataRef.Path());
    if (!level->zoneInstanceArray.is_null()) _zoneInstances = level->zoneInstanceArray;
    // The listed addresses lie inside zones the decor owns; _decor keeps them alive until the next
    // refresh.
    if (_decor && !_decor->_zoneArray.is_null())
        for (const std::shared_ptr<DecorObject::Zone>& zone : _decor->_zoneArray)
            if (zone->is_active_and_of_type(std::span<const ZoneInstance_s>(level->zoneInstanceArray.begin(), level->zoneInstanceArray.end()), DecorZoneEnum::camera,
                                            DecorZoneEnum::count, DecorZoneEnum::count, DecorZoneEnum::count))
                _cameraZones.push_back(&zone->zone);

    // No room is reserved here, so addresses are taken in a second loop. Characters without a
    // sprite are skipped.
    if (!level->characterList.is_null())
        for (const std::shared_ptr<Character>& character : level->characterList)
            if (character && character->sprite) _characterDrawables.emplace_back(*character);
    // Listed once every drawable is in place: growing the storage moves them.
    for (CharacterDrawable& drawable : _characterDrawables) {
        const Character& character = drawable.character();
        _characters.push_back({&drawable, character.spawnRendering == Character::SpawnRenderingEnum::behindBackground,
                               character.playerId != -1});
    }
    if (!level->pickupList.is_null()) {
        // Listed once every drawable is in place: growing the storage moves them.
        _pickupDrawables.reserve(static_cast<size_t>(level->pickupList.Count()));
        // With room for Count() entries reserved and none used by a null pickup, the address of
        // each new drawable can be listed at once.
        for (const std::shared_ptr<PickupInstance>& pickup : level->pickupList)
            if (pickup) _pickups.push_back(&_pickupDrawables.emplace_back(*pickup));
    }
    list_robots(level->robotList, _jointDrawables, _robotGroups, _robots);
    list_objects(level->physicalObjectList, _objects, _objectDrawables, _objectGroups);
    // The glitch objects need storage of their own: list_objects clears what it is given, which
    // would destroy the drawables _objects points at.
    list_objects(level->glitchPhysicalObjectList, _glitchObjects, _glitchObjectDrawables, _glitchObjectGroups);
}

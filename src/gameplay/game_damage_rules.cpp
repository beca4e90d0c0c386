// The damage a hit finally deals (mode, coop, bonus, weapon, friendly-fire,
// parry, air, player and super-armour factors, in that order) and the rule
// queries that depend on the mode, the scene and the number of players.
#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode.h"
#include "schema/level_data.h"
#include "core/utils_collections.h"

#include <algorithm>

namespace game {

namespace {

// The weapon factor of the hit the source's weapon move deals now: the hit
// of the frame shown, clamped into the move's hits.
Fix weapon_factor(Character& source)
{
    const std::shared_ptr<CharacterData::Move>& move = source.CurrentMoveData();
    // The factor stays a neutral 1 unless the move has hits, its weapon type counts and the source
    // holds a pickup.
    if (!move || utils::get_count(move->hitArray) == 0 || move->weaponType == WeaponTypeEnum::none ||
        move->weaponType == WeaponTypeEnum::ignore || !source.heldPickup)
        return Fix::from_int(1);
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = source.sprite->Animation();
    // Without an animation the id is -1, which the clamp below turns into hit 0. An id past the
    // end takes the last hit: id 5 in a move of three hits reads index 2.
    const int32_t hitId = animation ? get_hit_id(*animation, Fix::Floor(source.sprite->frame).to_int()) : -1;
    const std::shared_ptr<CharacterData::Hit>& hit = move->hitArray[std::clamp(hitId, 0, move->hitArray.Length() - 1)];
    return hit ? hit->weaponDamageMultiplier : Fix::from_int(1);
}

bool in_air_hit_situation(const Character& target)
{
    // The casts also accept states derived from these two, and a null state leaves the recovery
    // flag to decide.
    const CharacterState* current = target.state.get();
    return dynamic_cast<const AirHit*>(current) || dynamic_cast<const OnGround*>(current) || target.hasJustRecovered;
}

}  // namespace

// The factors are multiplied one by one, so the place of the floor matters: it binds only what the
// source brings, and the later factors can still take the result below it.
Fix get_damage_multiplier(Character& target, PhysicalObjectBase* source, int32_t sourceTeamId,
                          bool /*ignoresSuperArmor*/, bool applyAirHitMultiplier, bool friendlyFire)
{
    const GameplayConfigData& config = Config();
    const bool versus = IsVersus();
    // Outside versus, a source of team 0 starts from the coop factor; any other team starts from
    // 1.
    Fix m = versus || sourceTeamId != 0 ? Fix::from_int(1) : PlayerAndAlliesDamageGivenMultiplier();
    if (source) {
        auto* sourceCharacter = exact_cast<Character>(source);
        // This bonus is added to the source's own factor before multiplying: 1.2 with a bonus of
        // 0.5 gives 1.7, not 1.8.
        const Fix ironWill = sourceCharacter && sourceCharacter->specialContinualInvincibleTimer > 0
                                 ? config.ironWillDamageBonus
                                 : Fix();
        m = m * (source->get_damage_given_multiplier_from_bonuses() + ironWill);
        if (sourceCharacter) m = m * weapon_factor(*sourceCharacter);
    }
    m = std::max(m, Fix(6554));  // never below 0.1
    if (friendlyFire) m = m * config.playerFriendlyFireDamageFactor;
    if (target.IsInExtraDamageModeAfterParry) m = m * config.parryExtraDamageMultiplier;
    const bool player = target.playerId != -1;
    if (!versus && player && applyAirHitMultiplier && in_air_hit_situation(target))
        m = m * config.playersAirHitMultiplier;
    if (player) m = m * target.get_player_damage_taken_multiplier(sourceTeamId == 1);
    return m;
}

Fix get_concrete_damages(Character& target, const CharacterData::Hit& hit, PhysicalObjectBase* source,
                         int32_t sourceTeamId, bool friendlyFire, bool applySuperArmor)
{
    const bool player = target.playerId != -1;
    // A negative override means none is set, while 0 is a real override and gives players no
    // damage.
    Fix d = player && hit.damagesOverrideOnPlayers >= Fix() ? hit.damagesOverrideOnPlayers : hit.damages;
    d = d * get_damage_multiplier(target, source, sourceTeamId, hit.ignoresInvincibleAndSuperArmor,
                                  hit.applyPlayersAirHitMultiplier, friendlyFire);
    if (applySuperArmor && target.get_SuperArmor()) {
        const std::shared_ptr<CharacterData> definition = target.dataRef.get();
        // A definition that no hit can break keeps its factor even against a hit that ignores
        // super armour. The current move's factor, if there is a move, replaces the definition's.
        if (!hit.ignoresInvincibleAndSuperArmor || (definition && definition->noHitCanBreakSuperArmor)) {
            const std::shared_ptr<CharacterData::Move>& move = target.CurrentMoveData();
            if (move) d = d * move->superArmorDamageMultiplier;
            else if (definition) d = d * definition->alwaysSuperArmorDamageMultiplier;
        }
    }
    // Comes after all the factors so that none can push the damage past the cap: with life 10, a
    // hit of 12 becomes 9 and leaves 1. At life 1 or below the limit is not positive, so the hit
    // deals 0.
    if (player && target.specialContinualInvincibleTimer > 0) {
        const Fix limit = target.life - Fix::from_int(1);
        if (d >= limit) d = std::max(limit, Fix());
    }
    return d;
}

CoopConfig_s CurrentCoopConfig()
{
    const GameplayConfigData& config = Config();
    const std::shared_ptr<GameMode> mode = CurrentGameMode();
    const bool survival = mode && mode->Kind() == GameModeEnum::Survival;
    const Array<CoopConfig_s>& table = survival ? config.coopConfigSurvivalByPlayerCount : config.coopConfigByPlayerCount;
    const int32_t rows = utils::get_count(table);
    if (rows == 0) return CoopConfig_s{};
    // Row 0 serves one player. With four rows, six players read row 3, and a count of 0 reads row
    // 0.
    return table[std::clamp(PlayerCharacterCount() - 1, 0, rows - 1)];
}

Fix PlayerAndAlliesDamageGivenMultiplier()
{
    if (IsVersus()) return Fix::from_int(1);
    const CoopConfig_s row = CurrentCoopConfig();
    return IsFriendlyFireEnabled() ? row.friendlyFireOnDamageGivenMultiplier : row.damageGivenMultiplier;
}

int32_t MaxEnemiesForReinforcements()
{
    const std::shared_ptr<LevelState> level = get_LevelState();
    const std::shared_ptr<::LevelData> data = LevelData();
    if (level && data && level->sceneId >= 0 && level->sceneId < utils::get_count(data->_sceneGroupBySceneId)) {
        const std::shared_ptr<LevelObject::Group>& group = data->_sceneGroupBySceneId[level->sceneId];
        // An override of 0 or less counts as not set, and the difficulty's value applies.
        if (group && group->overrideMaxEnnemiesForReinforcements > 0) return group->overrideMaxEnnemiesForReinforcements;
    }
    const std::shared_ptr<::DifficultySettings> difficulty = DifficultySettings();
    return difficulty ? difficulty->maxEnnemiesForReinforcements : 0;
}

// Callers on one thread share this list, so code still using it must not call another function
// that refills it.
List<std::shared_ptr<Character>>& tempChrList()
{
    thread_local List<std::shared_ptr<Character>> list = List<std::shared_ptr<Character>>::make();
    return list;
}

// Filters on the team alone. The choice depends on the order of Characters() and one draw from
// Random(); with no candidate it returns null without drawing.
std::shared_ptr<Character> get_random_opponent(int32_t teamId)
{
    List<std::shared_ptr<Character>>& candidates = tempChrList();
    candidates.Clear();
    for (const std::shared_ptr<Character>& character : Characters())
        if (character->teamId != teamId) candidates.Add(character);
    if (candidates.Count() == 0) return nullptr;
    std::shared_ptr<Character> chosen = candidates[Random().Next(0, candidates.Count())];
    candidates.Clear();  // the scratch holds no character past the call
    return chosen;
}

FixVec3 get_position_on_random_opponent(int32_t teamId)
{
    if (const std::shared_ptr<Character> opponent = get_random_opponent(teamId))
        return FixVec3(opponent->X(), Fix(), opponent->Z());
    const std::shared_ptr<LevelState> level = get_LevelState();
    if (!level || level->cameraList.Count() == 0) return FixVec3();
    const FixVec3 camera = level->cameraList[0]->position;
    // The camera's y, negated, becomes the depth: a camera at (5, 3) gives X 5 and Z -3, at height
    // 0 as for an opponent.
    return FixVec3(camera.x, Fix(), -camera.y);
}

}  // namespace game

// A level's start (initialize) and the spawning of its players and of
// non-player characters.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/object_effects.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/audio.h"
#include "schema/decor_data.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

namespace {

// The last "/"-separated segment of a path.
std::string last_segment(const String& path)
{
    // "a/b/city" gives "city", a path without a slash comes back whole, and one ending in a slash
    // gives an empty string.
    const std::string& text = path.str();
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The character of the slot's playable character.
MetaGameConfigData::PlayableCharacter& playable_of(const PlayerState_s& player)
{
    // The index counts from 1, so 1 names the first entry. It is not checked here: a slot must
    // have a valid index before it is used.
    return *main_::get_MetaGameConfig()->playableCharacterArray[player.innerPlayableIndex - 1];
}

// The respawn hit reaches the enemies wholly in view that are not already
// reeling from a hit.
void knock_back_enemies_in_view(LevelState& level, Character& newcomer)
{
    // Without a configured respawn hit the respawn knocks nobody back.
    const std::shared_ptr<CharacterData::Hit>& hit = game::Config().respawnHit;
    if (!hit) return;
    const FixBoundingBox2d_s view = game::CamerasBounds();
    for (int32_t i = 0; i < level.characterList.Count(); ++i) {
        // The copied pointer keeps the target alive through receive_hit, even if the hit changes
        // the list.
        const std::shared_ptr<Character> target = level.characterList[i];
        // Team 0, player characters and characters without a state are left out.
        if (target->teamId == 0 || target->playerId != -1 || !target->state) continue;
        if (target->IsScriptedInvincibleIgnoringUndergroundMode() || target->undergroundMode != Character::UndergroundModeEnum::none)
            continue;
        const Fix halfWidth = target->MainHurtBoxHalfWidth();
        // The whole hurt box must be in view: with a view from 0 to 20 and a half width of 1,
        // targets between x = 1 and x = 19 are hit.
        if (target->X() < view.Left() + halfWidth || target->X() > view.Right() - halfWidth) continue;
        const CharacterStateKind kind = target->state->kind();
        if (kind == CharacterStateKind::StandHit || kind == CharacterStateKind::AirHit) continue;
        target->receive_hit(&newcomer, hit, target->Position().obsolete_float());
    }
}

// The player's start point on the grid the level returns to (the clamped
// grid, as for the players themselves) and that grid's height; zero without grids.
FixVec3 player_start_position(LevelState& level, int32_t playerId)
{
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    if (!data || data->_playerStartGridArray.Length() == 0) return FixVec3();
    // Reads returnSpawnGridId, so it has to be called before the level start resets that value to
    // 0.
    const auto& grid = utils::try_get_or_clamp_index_at(data->_playerStartGridArray, level.returnSpawnGridId);
    return game::level_position_to_world_position(grid->get_player_start_position(playerId), grid->height);
}

// A remainder in 0 .. count - 1 whatever the sign of `value`.
int32_t wrapped_index(int32_t value, int32_t count)
{
    // In C++ the remainder takes the sign of the dividend, so -1 % 3 is -1 and becomes 2 here. The
    // count must be above zero, which spawn_ally checks before calling.
    const int32_t r = value % count;
    return r < 0 ? r + count : r;
}

}  // namespace

// Takes one of two paths. A police attack over another level sets up the camera, moves the objects
// already present and returns. A normal start fills the instance arrays, spawns players, allies
// and level objects, and then runs the level's start action.
void LevelState::initialize()
{
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    if (!game::isQuietMode && data) {
        // A decor path ending in "/city" posts the event "start_city".
        audio::post_event("start_" + last_segment(data->decorDataRef.Path()));
        if (!String::IsNullOrEmpty(data->musicRef)) audio::set_state_group_state(data->musicRef.str(), false);
    }
    auto camera = std::make_shared<Camera>();
    cameraList.Add(camera);
    GameState& game = *game::state;
    // Relies on this level being the last entry of levelStateList already, so that the entry
    // before it is the level underneath.
    const int32_t index = game.levelStateList.Count() - 1;
    const std::shared_ptr<LevelState> below = index > 0 ? game.levelStateList[index - 1] : nullptr;
    if (isPoliceAttack && below) {
        const std::shared_ptr<LevelData> belowData = below->levelDataRef.get();
        const FixVec2 target = data ? data->get_police_attack_position(belowData ? belowData->policeAttackPosistionId : 0)
                                    : FixVec2();
        // The camera starts one transition vector before its target and is sent there through
        // gotoTarget. With a target of (10, 2) and a vector of (4, 0) it starts at (6, 2).
        const FixVec2 start = target - (belowData ? belowData->get_PoliceAttackTransitionVector() : FixVec2());
        camera->position.x = start.x;
        camera->position.y = start.y;
        camera->intermediatePosition = camera->position;
        camera->previousTargetPosXWithoutOffset = start.x;
        camera->gotoTarget = std::make_shared<Camera::Target>();
        camera->gotoTarget->position = target;
        // Brings the objects to the target point but keeps their height. Level y becomes negative
        // world z.
        for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList)
            object->set_Position(FixVec3(target.x, object->Y(), -target.y));
        return;
    }
    const LevelLinks& links = level_links::get();
    // Has to run before the zone, timeline and trigger loops below, which write their start values
    // into these arrays.
    links.update_instance_arrays(*this);
    if (!data) return;
    // Must precede the object spawning, because a destroyable may switch off a zone that is active
    // by default.
    if (const std::shared_ptr<DecorData> decor = data->decorDataRef.get())
        for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
            if (zone->_globalIndex < zoneInstanceArray.Length())
                zoneInstanceArray[zone->_globalIndex].inactive = !zone->defaultActive;
    for (int32_t i = 0; i < data->_timelineArray.Length() && i < timelineInstanceArray.Length(); ++i)
        timelineInstanceArray[i].active = data->_timelineArray[i]->defaultActive;
    if (data->_playerStartGridArray.Length() > 0) {
        // Uses the first grid and the first player's point, whatever returnSpawnGridId says.
        const FixVec2 start = data->_playerStartGridArray[0]->get_player_start_position(0);
        camera->position.x = start.x;
        camera->position.y = start.y + Fix::from_int(2);
        camera->intermediatePosition = camera->position;
        camera->previousTargetPosXWithoutOffset = camera->position.x;
    }
    if (below)
        for (int32_t i = below->characterList.Count() - 1; i >= 0; --i)
            if (below->characterList[i]->playerId != -1) below->characterList.RemoveAt(i);
    spawn_player_characters_and_allies_for_level_start(data->isBonus);
    spawn_level_start_objects(*data);
    for (int32_t i = 0; i < data->_characterTriggerArray.Length() && i < characterTriggerInstanceArray.Length(); ++i)
        if (!data->_characterTriggerArray[i]->startActive) characterTriggerInstanceArray[i].notActive = true;
    // Runs once players, objects and trigger states are in place, so the action can work on any of
    // them.
    if (data->startAction) {
        FunctionContext_s context;
        links.execute(*data->startAction, context);
    }
    camera->offsetFactor = data->cameraStartOffsetFactor;
    camera->update_ortho(false, true);
}

// With fullLife each player is refilled and spawned at no cost. Otherwise a player without life
// pays one continue for a full refill: life 0 with 2 continues becomes full life with 1 left. A
// player with neither life nor continues is not spawned.
void LevelState::spawn_player_characters_and_allies_for_level_start(bool fullLife)
{
    GameState& game = *game::state;
    for (int32_t id = 0; id < game::PlayerCount(); ++id) {
        PlayerState_s& player = game.playerStateArray[id];
        const std::shared_ptr<CharacterData> definition = playable_of(player).characterRef.get();
        const Fix maxLife = definition ? definition->maxLife : Fix();
        if (fullLife) {
            player.life = maxLife;
            spawn_player_character(id, true);
        } else {
            if (player.life <= Fix() && player.continues > 0) {
                player.life = maxLife;
                --player.continues;
            }
            if (player.life > Fix()) spawn_player_character(id, true);
        }
        // Comes after the player, because the ally level is read from the player's character.
        // Passing false keeps the ally chosen earlier.
        spawn_ally(id, false);
    }
    // Reset after the loop, since each player's and ally's start position is still read from the
    // old grid.
    returnSpawnGridId = 0;
}

// At level start the character appears on the start grid with the life, fury and weapon saved in
// the player's state. On a respawn it appears at the player's last position and none of these are
// restored here.
std::shared_ptr<Character> LevelState::spawn_player_character(int32_t playerId, bool atLevelStart)
{
    GameState& game = *game::state;
    const ActingCharacterScope scope;
    const PlayerState_s& player = game.playerStateArray[playerId];
    const FixVec3 position = atLevelStart ? player_start_position(*this, playerId)
                                          : game::level_position_to_world_position(
                                                game.internalPlayerStateArray[playerId].lastPosition, Fix(0x40000));
    MetaGameConfigData::PlayableCharacter& playable = playable_of(player);
    std::shared_ptr<MetaGameConfigData::AlternateSkin> skin;
    // Palette 0 means the normal look and palette 1 the first alternate skin. A palette beyond the
    // array falls back to the normal look.
    if (player.playablePalette > 0 && player.playablePalette - 1 < playable.alternateSkinArray.Length())
        skin = playable.alternateSkinArray[player.playablePalette - 1];
    auto character = Character::spawn(playable.characterRef, playerId, position, -1, 0, Fix::from_int(-1), skin);
    game::character = character;
    if (!atLevelStart) character->do_respawn();
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    // Set before the knock-back, so the newcomer already has its team when it deals the hit.
    // Without a game mode the team is 0.
    character->teamId = mode ? mode->get_PlayerTeam(playerId) : 0;
    if (!atLevelStart) knock_back_enemies_in_view(*this, *character);
    if (atLevelStart) {
        character->life = player.life;
        // The saved fury is a share of the maximum: 0.5 with a furyMax of 200 gives 100.
        character->set_Fury(player.fury * game::Config().furyMax);
        const std::shared_ptr<LevelData> data = levelDataRef.get();
        // A bonus level starts without the saved weapon. Elsewhere its saved life must be written
        // after create_pickup, which sets a weapon to full life.
        if (!String::IsNullOrEmpty(player.weaponInHandRef.Path()) && !(data && data->isBonus)) {
            character->heldPickup = create_pickup(player.weaponInHandRef);
            character->heldPickup->life = player.weaponInHandLife;
        }
        const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
        if (mode && mode->Kind() == GameModeEnum::Survival)
            character->spawnStaticInvincibleTimer = game::Config().spawnStaticInvincibleDuration + 1;
    }
    return character;
}

std::shared_ptr<Character> LevelState::spawn_ally(int32_t playerId, bool chooseAlly)
{
    const std::shared_ptr<Character> player = playerId >= 0 ? game::get_character_by_player_id(playerId) : nullptr;
    // Without a player character the level is 0, and the next check then ends the call without a
    // log line.
    const int32_t allyLevel = player ? player->get_buff_amount(SurvivalBuffEnum::ally, false, 1, nullptr).to_int() : 0;
    if (allyLevel < 1 || game::get_SurvivalLevelId() < 0) return nullptr;
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // Ally level 1 uses the first tier, and a level above the number of tiers uses the last one.
    const std::shared_ptr<SurvivalAllyTier> tier =
        config ? utils::try_get_or_clamp_index_at(config->allyTierArray, allyLevel - 1) : nullptr;
    // Tiers come from data and the ally id from peers: an empty tier spawns
    // nobody, and any id names one of the tier's characters.
    const int32_t count = tier ? utils::get_count(tier->characterArray) : 0;
    if (count == 0) {
        utils::data_error("LevelState.spawn_ally", "No ally characters for ally level " + std::to_string(allyLevel) + ".");
        return nullptr;
    }
    PlayerState_s& state = game::state->playerStateArray[playerId];
    if (chooseAlly) {
        const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
        // Stored in the player's state, so that later calls with chooseAlly false bring back the
        // same ally. A bonusRandom of 7 among 3 characters gives index 1.
        state.allyId = wrapped_index(level ? level->bonusRandom : 0, count);
    }
    const FixVec3 position = player_start_position(*this, playerId) + FixVec3(Fix(0x30000), Fix(), Fix());
    // The id is wrapped again because a stored one may come from a tier of another size: id 4 in a
    // tier of 3 names index 1. Team 0 is passed explicitly; a negative team would leave the choice
    // to the character data or the default of 1.
    const std::shared_ptr<Character> ally = spawn_npc(tier->characterArray[wrapped_index(state.allyId, count)], position, -1,
                                                      -1, String(), 0, 0, Fix::from_int(-1));
    if (!ally) return nullptr;
    const ActingCharacterScope scope;
    game::character = ally;
    object_effects::add(*ally->sprite, main_::get_Globals()->allyShader);
    ally->spawnedByPlayerId = playerId;
    if (!String::IsNullOrEmpty(state.allyWeaponInHandRef.Path())) {
        ally->heldPickup = create_pickup(state.allyWeaponInHandRef);
        // Replaces the full life from create_pickup with the saved one.
        ally->heldPickup->life = state.allyWeaponInHandLife;
    }
    return ally;
}

// The common last step for spawner newcomers and allies: creates the character, gives it an AI
// controller and settles its team. The result is null when a named character cannot be loaded, so
// callers must check it.
std::shared_ptr<Character> LevelState::spawn_npc(AssetRef_s<CharacterData> data, FixVec3 position,
                                                 int32_t spawnerId, int32_t timelineId, const String& btRootPath,
                                                 uint8_t stance, int32_t teamId, Fix overrideMaxLife)
{
    // The fighter comes from level, fighter or survival data: one that does
    // not load spawns nobody, and the frame goes on.
    std::shared_ptr<CharacterData> definition;
    // Catches std::exception, so a broken definition is logged and costs this one newcomer instead
    // of ending the frame.
    try {
        definition = data.get();
    } catch (const std::exception& error) {
        utils::data_error("LevelState.spawn_npc", "\"" + data.Path().str() + "\" names no character: " + error.what());
        return nullptr;
    }
    // Just a reference that names something is refused here; a null reference goes on to
    // Character::spawn without a definition.
    if (!definition && data.IsNotNull()) {
        utils::data_error("LevelState.spawn_npc", "\"" + data.Path().str() + "\" names no character.");
        return nullptr;
    }
    const ActingCharacterScope scope;
    auto character = Character::spawn(data, -1, position, spawnerId, stance, overrideMaxLife, nullptr);
    game::character = character;
    auto controller = std::make_shared<AiCharacterController>();
    // The root must be set before controller->initialize() below.
    if (!String::IsNullOrEmpty(btRootPath)) controller->btStartRootDataRef.set_Path(btRootPath);
    character->controller = controller;
    const std::shared_ptr<LevelData> level = levelDataRef.get();
    // An explicit team wins, 0 included. With -1, the character's own forced team applies if the
    // level allows it, and otherwise the team is 1.
    if (teamId >= 0) character->teamId = teamId;
    else if (definition && definition->forceTeamId >= 0 && level && level->charactersForceTeamIdEnabled)
        character->teamId = definition->forceTeamId;
    else character->teamId = 1;
    character->timelineId = timelineId;
    // Called once the controller is attached and the team and timeline are set, so initialization
    // finds the character complete.
    controller->initialize();
    character->update_spawn_invincibility();
    return character;
}

// The rules the level runs for its mode each frame: players coming back and
// the game over, the versus match, training comforts and the challenge
// timer.
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "schema/configuration.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_search.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <array>
#include <string>

namespace {

// The playable character's definition of a playing slot, or none.
std::shared_ptr<CharacterData> playable_definition(const PlayerState_s& player)
{
    const Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>& playables =
        main_::get_MetaGameConfig()->playableCharacterArray;
    // The player's index counts from 1: 1 is the first array entry, while 0 or less gives no
    // definition.
    const int32_t index = player.innerPlayableIndex - 1;
    if (index < 0 || index >= utils::get_count(playables) || !playables[index]) return nullptr;
    return playables[index]->characterRef.get();
}

// The length of the game-over layout's first cut-scene, 0 without one.
int32_t game_over_cutscene_duration()
{
    const std::shared_ptr<GuiNodeData> layout = main_::get_Globals()->gameOverInGameGui.get();
    const std::shared_ptr<GuiCutsceneData> cutscene = layout ? find_node_in_children<GuiCutsceneData>(*layout) : nullptr;
    return cutscene ? cutscene->cutsceneGlobalDuration : 0;
}

// The player's stored weapon follows what its character holds.
void keep_weapon_in_hand(PlayerState_s& player, const Character& character)
{
    // Empty hands clear the reference and its life together, so a later spawn cannot pair one
    // weapon with another's life.
    if (!character.heldPickup) {
        player.weaponInHandRef = AssetRef_s<PickupData>();
        player.weaponInHandLife = Fix();
        return;
    }
    const String& held = character.heldPickup->pickupDataRef.Path();
    // The reference is rewritten only when the path differs, while the life is copied on each
    // call.
    if (held != player.weaponInHandRef.Path()) player.weaponInHandRef.set_Path(held);
    player.weaponInHandLife = character.heldPickup->life;
}

// A team outside the four flags comes from the replicated mode's data: told
// once per game and player, though the match checks it every frame. Only
// the log depends on what is remembered here.
void report_team_outside_flags(const GameState& game, const Character& character)
{
    // The address serves only to tell one game from another and is never dereferenced. Both values
    // are per thread.
    thread_local const GameState* reportedGame = nullptr;
    thread_local uint32_t reportedPlayers = 0;
    if (reportedGame != &game) {
        reportedGame = &game;
        reportedPlayers = 0;
    }
    // The mask keeps the shift below 32, beyond which it would be undefined. Ids 1 and 33 share a
    // bit, so a report for one silences the other.
    const uint32_t player = 1u << (static_cast<uint32_t>(character.playerId) & 31u);
    if ((reportedPlayers & player) != 0) return;
    reportedPlayers |= player;
    utils::data_error("versus", "team " + std::to_string(character.teamId) + " of player " +
                                    std::to_string(character.playerId) + " is outside 0-3.");
}

}  // namespace

// Visits each player slot, stores the weapon of those with a character, and moves the others
// towards a respawn. The game or bonus level ends only if no slot has a character, a running timer
// or a way back.
void LevelState::respawn_player_characters_and_game_over()
{
    GameState& game = *game::state;
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    const bool bonusLevel = data && data->isBonus;
    // The count is bounded by the internal array because the respawn timers below are indexed by
    // the same id.
    const int32_t count = std::min(game::PlayerCount(), utils::get_count(game.internalPlayerStateArray));
    if (count == 0) return;  // a level without players (a tool's, a test's) has nobody to lose
    bool allDead = true;
    for (int32_t id = 0; id < count; ++id) {
        PlayerState_s& player = game.playerStateArray[id];
        // Being found is enough to keep the game going; the character's remaining life is not
        // tested here.
        if (const std::shared_ptr<Character> character = game::get_character_by_player_id(id)) {
            allDead = false;
            keep_weapon_in_hand(player, *character);
            continue;
        }
        player.weaponInHandRef = AssetRef_s<PickupData>();
        player.weaponInHandLife = Fix();
        // Neither timer nor continues are touched here, and allDead stays true, so the bonus level
        // ends once the last character is gone.
        if (bonusLevel) continue;  // a dead player waits for the bonus level's end
        int32_t& respawnTimer = game.internalPlayerStateArray[id].respawnTimer;
        // The timer is tested before the continues, so one continue pays for one whole wait. With
        // 2 continues, the first call leaves 1 and sets 60; the next 60 calls count down, and the
        // last of them spawns the character.
        if (respawnTimer > 0) {
            allDead = false;
            if (--respawnTimer == 0) spawn_player_character(id, false);
        } else if (player.continues > 0) {
            --player.continues;
            respawnTimer = 60;
            allDead = false;
        } else if (main_::get_MetaGameConfig()->demoMode) {
            // The demo never ends a game: a teammate with a continue lends one.
            for (int32_t donor = 0; donor < count; ++donor) {
                // The player's own slot needs no exclusion: this branch is reached only when it
                // has no continues left. The borrowed continue spawns the character at once,
                // without the 60-frame wait.
                PlayerState_s& lender = game.playerStateArray[donor];
                if (lender.innerPlayableIndex <= 0 || lender.continues <= 0) continue;
                --lender.continues;
                spawn_player_character(id, false);
                allDead = false;
                break;
            }
        }
    }
    if (!allDead) return;
    if (bonusLevel) {
        // Every slot with a playable definition gets full life before the transition is asked for,
        // so losing all characters in a bonus level costs no life afterwards.
        for (int32_t id = 0; id < game::PlayerCount(); ++id) {
            const std::shared_ptr<CharacterData> definition = playable_definition(game.playerStateArray[id]);
            if (definition) game.playerStateArray[id].life = definition->maxLife;
        }
        game.ask_transition_to_next_level();
        return;
    }
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (mode && mode->Kind() == GameModeEnum::Survival) game::post_audio_event("survival_game_over");
    game.isGameOver = true;
    game.currentCutsceneTimer = game_over_cutscene_duration();
}

void LevelState::update_versus()
{
    GameState& game = *game::state;
    // A result of -1 means the match is undecided. Any other value sends later calls straight to
    // the end countdown.
    if (game.versusResult == -1) {
        std::array<bool, 4> teamPresent{};
        int32_t teamsAlive = 0;
        // Stays -2 when nobody is left alive. It must differ from -1, or a match without survivors
        // would be taken as undecided again on the next call.
        int32_t lastTeam = -2;
        for (const std::shared_ptr<Character>& character : characterList) {
            if (character->playerId == -1 || character->life <= Fix()) continue;
            const int32_t team = character->teamId;
            // One outside the four flags counts in no team.
            if (team < 0 || team >= static_cast<int32_t>(teamPresent.size())) {
                report_team_outside_flags(game, *character);
                continue;
            }
            // A team counts once however many members live: living players on teams 1, 1 and 3
            // give two teams, and the match goes on.
            if (!teamPresent[team]) {
                ++teamsAlive;
                lastTeam = team;
            }
            teamPresent[team] = true;
        }
        if (teamsAlive < 2) {
            if (game::has_view()) audio::set_music_manager_state("Versus_end", false, false);
            // The countdown starts on the next call, so the session ends on the 240th call after
            // the result is set.
            game.versusEndTimer = 240;
            game.versusResult = lastTeam;
        }
        return;
    }
    if (--game.versusEndTimer < 1) game.endSession = com_to_meta_game::EndSessionEnum::success;
}

void LevelState::update_training()
{
    GameState& game = *game::state;
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    // The speed is set only while framesElapsed is 0 or 1, and a later change of the setting has
    // no effect in the running game. A multiplier of 150 gives 1.5, and a missing configuration
    // gives 1.0.
    if (game.framesElapsed < 2) {
        const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
        const int32_t percent = global && global->trainingConfig ? global->trainingConfig->timeMultiplier : 100;
        // A multiplier of 0 or less would stop or reverse time: kept at 1.0.
        game.speedFactor = percent > 0 ? Fix::from_int(percent) / Fix::from_int(100) : Fix::from_int(1);
    }
    const bool infiniteSpecial = mode && mode->get_InfiniteSpecial();
    const bool infiniteStars = mode && mode->get_InfiniteStars();
    for (int32_t id = 0; id < game::PlayerCount(); ++id) {
        PlayerState_s& player = game.playerStateArray[id];
        std::shared_ptr<Character> character = game::get_character_by_player_id(id);
        // A missing character is spawned in the same call, with no timer and no continue spent.
        if (!character) character = spawn_player_character(id, false);
        if (infiniteSpecial && player.bankedLife > Fix()) {
            character->life_add(player.bankedLife, UiEventTypeEnum::bankedLifeRegain);
            // Cleared once handed back, or the same banked life would be added again on the next
            // call.
            player.bankedLife = Fix();
        }
        // Only an empty count is refilled, so a player with more stars keeps them.
        if (infiniteStars && player.starCount == 0) player.starCount = 1;
    }
}

void LevelState::update_challenge_mode()
{
    GameState& game = *game::state;
    // The score doubles as the remaining time. Refusing 0 or less makes the failure fire once: the
    // call that goes from 1 to 0 starts the timeline, and later calls stop here.
    if (!game::IsChallengeMode() || game.challengeIsOver || game.challengeScore <= 0) return;
    const std::shared_ptr<LevelObject::ChallengeDirector> director = game::ChallengeDirector();
    // Without a timer rule the score does not run down.
    if (!director || utils::get_count(director->challengeRuleArray, LevelObject::ChallengeRuleEnum::timer) == 0) return;
    if (--game.challengeScore > 0) return;
    game.spawnedTimelineRef = main_::get_Globals()->challengeFailedPoliceAttackTimeline;
    game.characterUidThatSpawnedTimeline = 0;
    game.spawnedTimelineTimer = 0;
}

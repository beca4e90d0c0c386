/*
 * Collects the ids of the assets the coming game needs, as an array of roots. coming_game_assets
 * starts with the root asset and, when a mode is stored, adds its level, then survival enemies,
 * free training spawnables and the players' characters. Each helper appends to the same vector and
 * leaves out entries it cannot resolve. Duplicates are kept, so two players with the same
 * character list it twice.
 */
#include "_VuvoViduVer/MetaGame/shell/coming_game_assets.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/shell/startup_root_asset.h"
#include "core/utils_collections.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_config_queries.h"
#include "persistence/type_of.h"
#include "schema/asset_record_kinds.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/meta_game_global_state.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival/survival_events.h"

#include <vector>

namespace program {

namespace {

// Runs for every mode and returns without adding anything when there is no survival level or
// configuration. It walks all waves of the level, not just the current one.
void add_survival_foes(std::vector<AssetId_s>& ids)
{
    const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
    if (!level) return;
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (!config) return;
    for (const std::shared_ptr<SurvivalWaveInstance>& wave : level->waveList) {
        if (!wave) continue;
        for (const std::shared_ptr<SurvivalEventInstance>& event : wave->eventList) {
            // Other kinds of event, and null ones, fail the cast and are passed over.
            const auto* spawn = dynamic_cast<const SEvInstSpawnEnemy*>(event.get());
            if (!spawn) continue;
            const std::shared_ptr<SurvivalEnemy> enemy = survival::get_enemy(*config, spawn->enemyId);
            if (!enemy) continue;
            ids.push_back(enemy->characterDataRef.AssetId());
            // The weapon is optional: a blank path means none, and the test keeps an id without a
            // path out of the list.
            if (!utils::is_null_or_whitespace(enemy->weapon.Path().view_or_empty()))
                ids.push_back(enemy->weapon.AssetId());
        }
    }
}

void add_free_training_spawnables(std::vector<AssetId_s>& ids, const GameMode::Training& training)
{
    using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;
    // An empty slot gives a null pointer, both casts then give null, and nothing is added.
    for (int32_t slot = 0; slot < 6; ++slot) {
        const std::shared_ptr<Spawnable> spawnable = training.get_spawnable(slot);
        if (const auto* character = dynamic_cast<const Spawnable::Character*>(spawnable.get()))
            ids.push_back(character->dataRef.AssetId());
        else if (const auto* weapon = dynamic_cast<const Spawnable::Weapon*>(spawnable.get()))
            ids.push_back(weapon->dataRef.AssetId());
    }
}

void add_players(std::vector<AssetId_s>& ids, const MetaGameGlobalState& state)
{
    const std::shared_ptr<MetaGameConfigData> config = main_::get_MetaGameConfig();
    for (const PlayerState_s& player : state.playerArray) {
        // The stored index counts from 1, so 0 or less means that the player has no character.
        if (player.innerPlayableIndex <= 0) continue;
        const auto playable = utils::try_get_at(config->playableCharacterArray, player.PlayableIndex());
        if (!playable) continue;
        ids.push_back(playable->characterRef.AssetId());
        // As the fighter is spawned: a palette naming no skin shows the
        // character's own sprite.
        const auto skin = utils::try_get_at(playable->alternateSkinArray, player.playablePalette - 1);
        // Palettes count from 1 for the alternate skins: palette 1 takes skin 0, while palette 0
        // looks up -1, finds none and falls to the character's own sprite. If the character data
        // is null too, just the character id is listed.
        if (skin) {
            ids.push_back(skin->skin.AssetId());
        } else if (const std::shared_ptr<CharacterData> character = playable->characterRef.get()) {
            ids.push_back(character->spriteDataRef.AssetId());
        }
    }
}

}  // namespace

Array<AssetId_s> coming_game_assets(const MetaGameGlobalState* state)
{
    // Listed first and without condition, so a null state or one without a mode still yields this
    // one root.
    std::vector<AssetId_s> ids{root_asset()};
    if (state && state->gameMode) {
        ids.push_back(state->gameMode->get_LevelRef().AssetId());
        add_survival_foes(ids);
        const auto* training = dynamic_cast<const GameMode::Training*>(state->gameMode.get());
        // Lessons are training modes as well, so the cast alone is not enough to tell that
        // spawnables are needed.
        if (training && training->get_IsFreeTraining()) add_free_training_spawnables(ids, *training);
        add_players(ids, *state);
    }
    // The array gets its full length up front, since the number of ids is known only after all the
    // helpers have run.
    Array<AssetId_s> roots(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) roots[static_cast<int32_t>(i)] = std::move(ids[i]);
    return roots;
}

}  // namespace program

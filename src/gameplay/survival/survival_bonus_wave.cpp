// The bonus wave: the dispensers between the level's bonus markers, the
// portal, and the player's choices that move the sequencer on.
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_properties.h"
#include "gameplay/survival/survival_sequencer.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_run.h"

#include <algorithm>

namespace survival {
namespace {

// Lays out the bonus dispensers and the portal of a wave, and moves the sequencer on when a player
// takes a bonus or selects the portal. The two spawn functions run as sequencer events and report
// the end of their work through the frame's done call; the two handlers instead write the event
// id, wave id and transition timer in the level state directly. Positions come from markers in the
// level data, with the player start as the fallback. A custom run can change both the number of
// dispensers and the bonuses they offer.
constexpr int32_t dispenserAppearance = 30;  // frames

bool a_player_is_out() { return game::PlayerCount() > game::RemainingPlayerCount(); }

void lower_combo_timer()
{
    // Only ever lowers the timer: one already at 0 stays there, so a finished combo is not started
    // again.
    if (game::state->comboTimer > 1) game::state->comboTimer = 1;
}

FixVec2 start_point(const LevelData* data)
{
    if (!data || utils::is_empty(data->_playerStartGridArray)) return FixVec2();
    return data->_playerStartGridArray[0]->get_player_start_position(0);
}

bool same_activable(const AssetRef_s<ActivableData>& a, const AssetRef_s<ActivableData>& b)
{
    // An unset first reference matches nothing, so a spawner without data is never taken for a
    // marker, even when the configured reference is unset too.
    return !a.IsNull() && a.Path() == b.Path();
}

// How many dispensers: the generated count, or a custom run's choice.
int32_t dispenser_count(const SEvInstSpawnBonusTvs& event)
{
    SurvivalRun_s run;
    if (!game::get_SurvivalRun(run) || !run.isCustom) return event.bonusCount;
    switch (run.customBonus) {
    // Even with bonuses turned off, one dispenser is kept while a player is out, because the first
    // dispenser then offers bonus id 0 in place of a drawn bonus.
    case SurvivalCustomBonusEnum::none: return a_player_is_out() ? 1 : 0;
    case SurvivalCustomBonusEnum::alwaysOne: return 1;
    case SurvivalCustomBonusEnum::alwaysThree: return 3;
    case SurvivalCustomBonusEnum::alwaysFour: return 4;
    default: return event.bonusCount;
    }
}

// A custom run without elemental bonuses offers the level's replacement
// instead; one that names no bonus keeps the drawn one.
int32_t offered_bonus(const SequencerFrame& f, int32_t bonusId)
{
    SurvivalRun_s run;
    if (!game::get_SurvivalRun(run) || !run.isCustom || run.customElementalBonuses) return bonusId;
    const SurvivalBonus* bonus = find_bonus(f.config, bonusId);
    // starMoveAllElementsLessDamages is named separately because is_buff_elemental covers only
    // toxic, fire and electric.
    if (!bonus || (!is_buff_elemental(*bonus) && bonus->buff != SurvivalBuffEnum::starMoveAllElementsLessDamages))
        return bonusId;
    // For a non-negative random value this is an id from 1 to 5; 13 gives 4. It depends on the
    // level alone, so all elemental entries of one wave get the same replacement.
    const int32_t replacement = f.level.bonusRandom % 5 + 1;
    if (find_bonus(f.config, replacement)) return replacement;
    utils::data_error("SurvivalConfig", "replacement bonus " + std::to_string(replacement) +
                                            " names no bonus; the elemental bonus stays");
    return bonusId;
}

}  // namespace

void spawn_bonus_dispensers(const SequencerFrame& f, const SEvInstSpawnBonusTvs& event)
{
    LevelState& level = f.levelState;
    lower_combo_timer();
    if (game::has_view()) audio::set_music_manager_state("survival_fight_music_off", false, false);
    game::post_audio_event("Survival_Bonus_Spawn");
    // Dispenser i offers entry i: never more dispensers than entries.
    const int32_t count = std::clamp(dispenser_count(event), 0, utils::get_count(event.bonusIdArray));
    // With no dispenser there is nothing to take, and on_bonus_taken would not be called. The id
    // therefore passes both this event and the wait after it, and the timer gets the value
    // on_bonus_taken would have set; done is not called on this path.
    if (count == 0) {
        level.survivalEventId += 2;
        level.survivalTransitionTimer = f.config.waitDurationBeforeSpawnPortal;
        return;
    }
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    // Centre and spacing for a level without a full pair of markers: around the player start, 4
    // apart.
    FixVec2 centre = start_point(data.get());
    Fix spacing = Fix::from_int(4);
    FixVec2 left, right;
    int32_t ends = 0;
    if (data) {
        for (const auto& spawner : data->_activableSpawnerArray) {
            // The first matching spawner is one end and the last one the other; those between are
            // overwritten.
            if (!same_activable(spawner->dataRef, f.config.bonus)) continue;
            if (ends == 0) left = spawner->position;
            else right = spawner->position;
            ends = std::min(ends + 1, 2);
        }
        // Fewer than two spawners falls back to the named positions, which count only as a pair. A
        // lone spawner's position is not used.
        if (ends < 2) ends = data->get_ai_position(String("bonus_left"), left) && data->get_ai_position(String("bonus_right"), right) ? 2 : 0;
    }
    if (ends == 2) {
        centre = FixVec2((left.x + right.x) / Fix::from_int(2), (left.y + right.y) / Fix::from_int(2));
        // The divisor is at least 1, so a single dispenser does not divide by zero.
        spacing = (right.x - left.x) / Fix::from_int(std::max(1, count - 1));
    }
    // With ends at 2 and 14 and four dispensers, the centre is 8 and the spacing 4, so they stand
    // at 2, 6, 10 and 14. A single one has offset 0 and stands at the centre.
    const Fix firstX = centre.x - spacing * Fix::from_int(count - 1) / Fix::from_int(2);
    for (int32_t i = 0; i < count; ++i) {
        // Id 0 takes the place of the first drawn entry, not an extra slot, and skips the
        // elemental replacement.
        const int32_t bonusId = i == 0 && a_player_is_out() ? 0 : offered_bonus(f, event.bonusIdArray[i]);
        const FixVec2 point(firstX + spacing * Fix::from_int(i), centre.y);
        const auto dispenser = level.spawn_activable(f.config.bonus, game::level_position_to_world_position(point, Fix()),
                                                     dispenserAppearance, -1);
        if (dispenser) dispenser->bonusId = bonusId;
    }
    f.done(0);
}

void spawn_portal(const SequencerFrame& f)
{
    LevelState& level = f.levelState;
    lower_combo_timer();
    const std::shared_ptr<LevelData> data = level.levelDataRef.get();
    FixVec2 point = start_point(data.get()) + FixVec2(Fix(), Fix(0x18000));  // 1.5 further back
    bool found = false;
    if (data) {
        for (const auto& spawner : data->_activableSpawnerArray) {
            // Either kind of portal marks the spot, whichever kind is spawned below; with several
            // markers the last one wins.
            if (same_activable(spawner->dataRef, f.config.portal) || same_activable(spawner->dataRef, f.config.bossPortal)) {
                point = spawner->position;
                found = true;
            }
        }
        FixVec2 marker;
        // The named position counts only when no spawner marks the portal; with neither, the point
        // behind the player start stays.
        if (!found && data->get_ai_position(String("portal"), marker)) point = marker;
    }
    game::post_audio_event("Survival_Portal_Spawn");
    // With levelsByLayer at 5, the boss portal appears when level_in_layer gives 3.
    const bool bossNext = level_in_layer(f.level) == f.config.levelsByLayer - 2;
    level.spawn_activable(bossNext ? f.config.bossPortal : f.config.portal,
                          game::level_position_to_world_position(point, Fix()), dispenserAppearance, -1);
    f.done(0);
}

void on_bonus_taken(LevelState& levelState)
{
    // Whatever event the sequencer is at: a bonus wait's dispensers destroy
    // one another when one is taken, so the wait is passed once.
    ++levelState.survivalEventId;
    // Without a configuration the event id has still moved on and the timer keeps its value.
    if (const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig())
        levelState.survivalTransitionTimer = config->waitDurationBeforeSpawnPortal;
}

void on_portal_selected(LevelState& level)
{
    Array<PlayerState_s> players = game::state->playerStateArray;
    // All players are cleared first, so one whose ally holds nothing now does not keep a weapon
    // recorded at an earlier portal.
    for (int32_t i = 0; i < utils::get_count(players); ++i) {
        players[i].allyWeaponInHandRef = AssetRef_s<PickupData>();
        players[i].allyWeaponInHandLife = Fix();
    }
    for (const std::shared_ptr<Character>& character : level.characterList) {
        const int32_t owner = character->spawnedByPlayerId;
        // Characters not spawned by a known player are passed over. When several allies of one
        // player hold weapons, the last in the list is the one recorded.
        if (owner < 0 || owner >= utils::get_count(players) || !character->heldPickup) continue;
        players[owner].allyWeaponInHandRef = character->heldPickup->pickupDataRef;
        players[owner].allyWeaponInHandLife = character->heldPickup->life;
    }
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    const int32_t wait = config ? config->waitDurationAfterPortal : 0;
    // The wave id and the event id change together: the next wave starts from its first event,
    // once the transition timer has been set.
    ++level.survivalWaveId;
    level.survivalEventId = 0;
    level.survivalTransitionTimer = wait;
    // The glitch timer is always 5 above the transition timer, so a wait of 60 gives 65, and a
    // missing configuration gives 5.
    level.survivalGlitchOnCharactersEndTimer = wait + 5;
    game::post_audio_event("survival_portal_activated");
    if (game::has_view()) audio::set_music_manager_state("survival_portal_transition", false, false);
}

}  // namespace survival

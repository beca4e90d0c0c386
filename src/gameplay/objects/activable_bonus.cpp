// A dispenser's survival bonus for one player: the replacement of a bonus
// that does not suit the player's fighter, then its pickups, buff, continues
// and revival.
#include "gameplay/objects/activable_instance.h"

#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/survival/survival_campaign.h"

namespace {

const FixVec3 pickupRise(Fix(), Fix(0x1CCCD), Fix());
const Fix pickupSpeedY(0x3333);
const Fix pickupSpreadX(0xCCD);

// Which flag makes a bonus replaceable and which id groups its replacements.
struct ReplacementRule {
    bool SurvivalBonus::*replaceable;
    int32_t SurvivalBonus::*group;
};
constexpr ReplacementRule noSpecial{&SurvivalBonus::randomNoSpecial, &SurvivalBonus::idForRandomNoSpecial};
constexpr ReplacementRule noWeapon{&SurvivalBonus::randomNoWeapon, &SurvivalBonus::idForRandomNoWeapon};

bool replaces(const SurvivalBonus* candidate, const SurvivalBonus& bonus, const ReplacementRule& rule)
{
    return candidate && candidate->*rule.group == bonus.*rule.group && !(candidate->*rule.replaceable);
}

// Entry r (mod their count) of the bonuses that replace `bonus` under the
// rule, in array order; `id` stays when there is none to pick from.
int32_t replacement(const SurvivalConfigData& config, int32_t id, const SurvivalBonus& bonus, const ReplacementRule& rule,
                    int32_t r)
{
    const int32_t count = utils::get_count(config.bonusArray);
    int32_t candidates = 0;
    for (int32_t j = 0; j < count; ++j) candidates += replaces(config.bonusArray[j].get(), bonus, rule) ? 1 : 0;
    if (candidates == 0) return id;
    int32_t pick = r % candidates;
    if (pick < 0) pick += candidates;
    for (int32_t j = 0; j < count; ++j)
        if (replaces(config.bonusArray[j].get(), bonus, rule) && pick-- == 0) return j;
    return id;
}

Array<int32_t> with(const Array<int32_t>& ids, int32_t id)
{
    const int32_t n = utils::get_count(ids);
    Array<int32_t> grown(n + 1);
    for (int32_t k = 0; k < n; ++k) grown[k] = ids[k];
    grown[n] = id;
    return grown;
}

// One elemental bonus per move type: those of the same move with another buff leave.
Array<int32_t> without_other_elements(const SurvivalConfigData& config, const Array<int32_t>& ids, const SurvivalBonus& bonus)
{
    const auto leaves = [&](int32_t id) {
        const SurvivalBonus* held = survival::find_bonus(config, id);
        return held && held->buffOnMove == bonus.buffOnMove && held->buff != bonus.buff;
    };
    int32_t kept = 0;
    for (int32_t k = 0; k < utils::get_count(ids); ++k) kept += leaves(ids[k]) ? 0 : 1;
    if (kept == utils::get_count(ids)) return ids;
    Array<int32_t> result(kept);
    int32_t at = 0;
    for (int32_t k = 0; k < utils::get_count(ids); ++k)
        if (!leaves(ids[k])) result[at++] = ids[k];
    return result;
}

}  // namespace

void ActivableInstance::apply_bonus_effects(int32_t player)
{
    const SurvivalConfigData* config = survival::bonus_configuration();
    GameState& game = *game::state;
    // A bonus id or a player outside their arrays gives nothing.
    const SurvivalBonus* bonus = config ? survival::find_bonus(*config, bonusId) : nullptr;
    if (!bonus || player < 0 || player >= utils::get_count(game.playerStateArray)) return;
    int32_t id = bonusId;
    const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
    const int32_t r = level ? level->bonusRandom : 0;
    const std::shared_ptr<CharacterData> fighter = survival::player_character_data(player);
    if (bonus->randomNoSpecial && fighter && fighter->starMoveButtonDoesASpecial)
        id = replacement(*config, id, *bonus, noSpecial, r);
    else if (bonus->randomNoWeapon && survival::is_considered_no_weapon(*bonus, player))
        id = replacement(*config, id, *bonus, noWeapon, r);
    bonus = survival::find_bonus(*config, id);

    const std::shared_ptr<LevelState> levelState = game::get_LevelState();
    if (levelState && bonus->pickupToSpawn.IsNotNull()) {
        for (int32_t k = 0; k < bonus->pickupCount; ++k) {
            const std::shared_ptr<PickupInstance> pickup =
                levelState->spawn_pickup(bonus->pickupToSpawn, Position() + pickupRise, false);
            if (!pickup) continue;
            // Fanned out around the dispenser.
            pickup->speed.y = pickupSpeedY;
            pickup->speed.x = Fix::from_int(k - bonus->pickupCount / 2) * pickupSpreadX;
        }
    }

    PlayerState_s& state = game.playerStateArray[player];
    if (bonus->buff != SurvivalBuffEnum::none) {
        SurvivalRun_s run;
        if (game::get_SurvivalRun(run) && run.isCustom && !run.customElementalStacking && bonus->buffOnMove != MoveTypeEnum::all)
            state.bonusIdArray = without_other_elements(*config, state.bonusIdArray, *bonus);
        state.bonusIdArray = with(state.bonusIdArray, id);
        if (bonus->buff == SurvivalBuffEnum::ally && levelState) {
            // The old ally leaves before the new one comes.
            for (const std::shared_ptr<Character>& character : levelState->characterList)
                if (character->spawnedByPlayerId == player) character->autoDestructTimer = 1;
            levelState->spawn_ally(player, true);
        }
    }
    if (bonus->continueCount > 0) {
        state.continues += bonus->continueCount;
        game.apply_continue_feedback(player, true);
    }
    if (bonus->resuscitatePlayers)
        for (int32_t p = 0; p < utils::get_count(game.playerStateArray); ++p)
            if (!game::player_is_remaining_in_game(p)) game.playerStateArray[p].continues = 1;
}

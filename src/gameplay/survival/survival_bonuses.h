#pragma once
// Survival bonuses as the simulation reads them: the configuration they
// index, bounded look-ups by id (ids come from data and from peers, so an
// id outside bonusArray names nothing), and the texts a dispenser shows for
// a player: title, description and the amounts in display units.
//
// The texts read the current game state's players and the localised texts
// (main_::get_string); the player id is an index into the game state's
// player states. Thread: the thread stepping or drawing the game.

#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "gameplay/survival/bonus_counts.h"
#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <memory>
#include <string>

class Character;
class CharacterData;
class GameState;
class PhysicalObjectBase;
class PickupInstance;

namespace survival {

// --- Buff sums (PhysicalObjectBase::get_buff_amount reads these) ---
// What an object's kind adds to its count of bonuses of `buffs` beyond its
// dynamic bonuses: a player's character adds its player's bonuses that
// apply to the current move and the bonus of its weapon (or of `pickup`); a
// thrown weapon its weapon's bonus; other kinds none.
void add_more_buffs_to_dictionary(PhysicalObjectBase& object, const SurvivalConfigData& config, BonusCounts& counts,
                                  BuffSet buffs, bool ignoreDynamic, PickupInstance* pickup);
// The bonus ids an object passes on to what it creates.
void add_more_buffs_to_dynamic_list(PhysicalObjectBase& object, const List<int32_t>& list);
// What a character creates hits with its bonuses: appends the source's
// dynamic bonuses and what its kind passes on to the target's.
void add_current_bonuses_to_target_dynamic_bonuses(PhysicalObjectBase& source, PhysicalObjectBase& target);
// Whether the object's kind may add anything (a player's character with
// bonuses or a weapon bonus): outside survival runs nothing does, and the
// configuration is not even read.
bool may_add_more_buffs(PhysicalObjectBase& object, PickupInstance* pickup);
// The character's parts of the three above (character_buffs.cpp).
bool character_may_add_buffs(Character& character, PickupInstance* pickup);
void add_character_buffs_to_dictionary(Character& character, const SurvivalConfigData& config, BonusCounts& counts,
                                       BuffSet buffs, bool weaponOnly, PickupInstance* pickup);
void add_character_buffs_to_dynamic_list(Character& character, const List<int32_t>& list);
// The buff amount of a player's character: 0 for a negative id or a player
// without a character.
Fix get_buff_amount(const GameState& state, int32_t playerId, SurvivalBuffEnum buff, bool ignoreDynamic,
                    int32_t amountIndex, PickupInstance* pickup);
// Whether a buff effect of this name was shown less than its duration ago;
// the effect counts as shown from now for `duration` frames.
bool compute_buff_effect_lod(GameState& state, const String& effectName, int32_t duration);


// The survival configuration of the root content, or none.
const SurvivalConfigData* bonus_configuration();
// The bonus `id` names, or none (outside the array or empty).
const SurvivalBonus* find_bonus(const SurvivalConfigData& config, int32_t id);
// Counts one copy of bonus `id` when it exists and grants one of `buffs`.
void count_bonus_of_buff(BonusCounts& counts, const SurvivalConfigData& config, int32_t id, BuffSet buffs);

// IsBuffElemental: toxic, fire or electric.
bool is_buff_elemental(const SurvivalBonus& bonus);
// Whether the bonus's life condition fails for the player's character
// (false without a condition or a character).
bool is_deactivated_because_of_life_comparison(const SurvivalBonus& bonus, int32_t playerId);
// Whether the player counts as fighting without weapons for this bonus.
bool is_considered_no_weapon(const SurvivalBonus& bonus, int32_t playerId);
// The definition of the character the player plays, or none.
std::shared_ptr<CharacterData> player_character_data(int32_t playerId);
std::string get_localized_title(const SurvivalBonus& bonus, int32_t playerId);
// The description, its amounts filled in; "" without a character.
std::string get_localized_description(const SurvivalBonus& bonus, int32_t bonusId, int32_t playerId);
// An amount as shown: toxic per second, jumps and rockets as they are,
// every other buff in percent.
std::string convert_to_display_unit(const SurvivalBonus& bonus, Fix amount);
// Amount 1, 2 or 3 as shown; amount 1 is what one more copy would give, or
// with `current` what the copies held give. Another amount index raises
// ArgumentOutOfRangeException.
std::string get_bonus_display_percentage(const SurvivalBonus& bonus, int32_t bonusId, int32_t playerId,
                                         int32_t amountIndex, bool current);

}  // namespace survival

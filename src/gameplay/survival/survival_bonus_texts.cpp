// The texts a bonus dispenser shows a player: which title and description
// keys fit the player's character, and the bonus's amounts in the units the
// texts use.
#include "core/exceptions.h"
#include "core/utils_checks.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_run.h"

#include <algorithm>
#include <cstdint>

namespace survival {
namespace {

// Picks the title and description keys that fit a player's character, then fills the description
// with the bonus's amounts in display units. The character's definition and the copies of the
// bonus the player already holds decide between the key variants, and the same copies decide how
// far amount 1 has grown. Amounts go through one conversion that chooses the unit by buff. Nothing
// here changes the game: the functions read the current game state, the survival run and the root
// content at each call, so the answers follow the player's present bonuses and character.
std::string text(const String& value) { return std::string(value.view_or_empty()); }

// Null without a game state or for an id outside the player array, so callers test the result
// instead of the id. The pointer refers into the game state's own array and is meant for use
// within the call, not for keeping.
const PlayerState_s* player_state(int32_t playerId)
{
    if (!game::state || playerId < 0 || playerId >= utils::get_count(game::state->playerStateArray)) return nullptr;
    return &game::state->playerStateArray[playerId];
}

int32_t copies_held(int32_t bonusId, int32_t playerId)
{
    const PlayerState_s* player = player_state(playerId);
    int32_t n = 0;
    if (!player) return n;
    // A bonus taken several times appears several times in the array, so ids 4, 7, 4 hold two
    // copies of bonus 4.
    for (int32_t i = 0; i < utils::get_count(player->bonusIdArray); ++i) n += player->bonusIdArray[i] == bonusId ? 1 : 0;
    return n;
}

// amount x 100 to the nearest whole number, halves to even.
int64_t percent(Fix amount)
{
    const int64_t scaled = int64_t{amount.raw} * 100;
    // Integer division truncates towards zero, so negative values are rounded down by hand; the
    // remainder is then 0 to 65535 for either sign and one rounding test serves both.
    int64_t quotient = scaled >= 0 ? scaled / 65536 : -((-scaled + 65535) / 65536);
    const int64_t remainder = scaled - quotient * 65536;
    // 0.125 gives 12.5, and 12 is even, so it stays 12; 0.375 gives 37.5 and moves up to 38. For
    // -0.125 the quotient is -13 with remainder 32768, and becomes -12.
    if (remainder > 32768 || (remainder == 32768 && quotient % 2 != 0)) ++quotient;
    return quotient;
}

// The elemental line ({5}): outside custom runs, or with elemental stacking,
// bonuses of one move stack; otherwise a new one replaces the one held.
String elemental_key(const SurvivalBonus& bonus, int32_t playerId)
{
    SurvivalRun_s run;
    if (!game::get_SurvivalRun(run) || !run.isCustom || run.customElementalStacking)
        return String("BONUS_ELEMENTAL_NO_REPLACE");
    const SurvivalConfigData* config = bonus_configuration();
    const PlayerState_s* player = player_state(playerId);
    if (!config || !player) return String();
    for (int32_t i = 0; i < utils::get_count(player->bonusIdArray); ++i) {
        const SurvivalBonus* held = find_bonus(*config, player->bonusIdArray[i]);
        if (held && held->buffOnMove == bonus.buffOnMove) return String("BONUS_ELEMENTAL_REPLACE_PREVIOUS");
    }
    return String();
}

std::string elemental_text(const SurvivalBonus& bonus, int32_t playerId)
{
    const String key = elemental_key(bonus, playerId);
    // A null key means there is no elemental line to show, so the placeholder is filled with an
    // empty string and no text is looked up.
    return key.is_null() ? std::string() : text(main_::get_string(key));
}

}  // namespace

std::shared_ptr<CharacterData> player_character_data(int32_t playerId)
{
    const PlayerState_s* player = player_state(playerId);
    const auto root = main_::get_MetaGameConfig();
    // Callers treat a missing definition differently: the title falls back to the ordinary
    // variants, while the description is left empty.
    if (!player || !player->IsPlaying() || !root) return nullptr;
    const auto& playables = root->playableCharacterArray;
    const int32_t index = player->PlayableIndex();
    if (index >= utils::get_count(playables) || !playables[index]) return nullptr;
    return playables[index]->characterRef.get();
}

bool is_deactivated_because_of_life_comparison(const SurvivalBonus& bonus, int32_t playerId)
{
    if (bonus.lifeComparison == utils::ComparisonEnum::none) return false;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    return character && !character->check_bonus_life_percentage_condition(bonus);
}

bool is_considered_no_weapon(const SurvivalBonus& bonus, int32_t playerId)
{
    // The custom run's rule is tested before the character, so it holds even for a player without
    // character data.
    SurvivalRun_s run;
    if (game::get_SurvivalRun(run) && run.isCustom && !run.customWeapons) return true;
    const std::shared_ptr<CharacterData> data = player_character_data(playerId);
    if (!data) return false;
    // The flag widens the test: with it set, a character that overrides weapon interactions or
    // replaces pickups also counts as weaponless, even if it can pick weapons up.
    if (!bonus.consideredNoWeaponIfCanInteract) return !data->canPickupWeapons;
    return data->overrideNotNormalWeaponsInterractions || !data->canPickupWeapons || !data->pickupReplaceWeapon.IsNull();
}

std::string get_localized_title(const SurvivalBonus& bonus, int32_t playerId)
{
    const std::shared_ptr<CharacterData> data = player_character_data(playerId);
    if (data && data->starMoveButtonDoesASpecial) return text(main_::get_string(bonus.titleNoSpecial));
    if (is_considered_no_weapon(bonus, playerId) && !String::IsNullOrEmpty(bonus.titleNoWeapon))
        return text(main_::get_string(bonus.titleNoWeapon));
    return text(main_::get_string(bonus.title));
}

std::string get_localized_description(const SurvivalBonus& bonus, int32_t bonusId, int32_t playerId)
{
    const std::shared_ptr<CharacterData> data = player_character_data(playerId);
    if (!data) return "";
    const bool hasOne = copies_held(bonusId, playerId) > 0;
    const bool noSpecial = data->starMoveButtonDoesASpecial;
    const auto set = [](const String& key) { return !String::IsNullOrEmpty(key); };
    String key = bonus.description;
    // The most specific variant comes first, and an empty key falls through to the next test. A
    // character without a special whose player holds a copy still gets descriptionHasOne when both
    // no-special keys are empty.
    if (noSpecial && hasOne && set(bonus.descriptionNoSpecialHasOne)) key = bonus.descriptionNoSpecialHasOne;
    else if (noSpecial && set(bonus.descriptionNoSpecial)) key = bonus.descriptionNoSpecial;
    else if (hasOne && set(bonus.descriptionHasOne)) key = bonus.descriptionHasOne;
    else if (is_considered_no_weapon(bonus, playerId) && set(bonus.descriptionNoWeapon)) key = bonus.descriptionNoWeapon;
    if (bonus.buff == SurvivalBuffEnum::none) return text(main_::get_string(key));
    // The order of the arguments is the numbering of the placeholders: {0} to {2} are amounts 1 to
    // 3 with one more copy, {3} is amount 1 as held now, {4} the life reference and {5} the
    // elemental line. Reordering them would break the localised texts.
    return text(main_::get_string(key, get_bonus_display_percentage(bonus, bonusId, playerId, 1, false),
                             get_bonus_display_percentage(bonus, bonusId, playerId, 2, false),
                             get_bonus_display_percentage(bonus, bonusId, playerId, 3, false),
                             get_bonus_display_percentage(bonus, bonusId, playerId, 1, true),
                             bonus.lifeComparisonReferencePercentage,
                             elemental_text(bonus, playerId)));
}

std::string convert_to_display_unit(const SurvivalBonus& bonus, Fix amount)
{
    switch (bonus.buff) {
    case SurvivalBuffEnum::toxic: return (amount / Fix::from_int(60)).ToString();
    case SurvivalBuffEnum::oneMoreJump:
    case SurvivalBuffEnum::starMoveRocket: return amount.ToString();
    default: return std::to_string(percent(amount));
    }
}

std::string get_bonus_display_percentage(const SurvivalBonus& bonus, int32_t bonusId, int32_t playerId,
                                         int32_t amountIndex, bool current)
{
    switch (amountIndex) {
    case 1: {
        const Array<Fix>& subsequent = bonus.subsequentBuffAmountArray;
        const int32_t n = copies_held(bonusId, playerId);
        // Past this line the subsequent amounts are not empty, which the index clamp in the loop
        // relies on.
        if (utils::is_empty(subsequent) || (current && n == 0)) return convert_to_display_unit(bonus, bonus.buffAmount);
        Fix amount = bonus.buffAmount;
        // The first copy is paid by buffAmount, so n held copies add n - 1 subsequent amounts, and
        // one more copy adds n.
        const int32_t m = current ? n - 1 : n;
        // The last subsequent amount repeats. With buffAmount 0.5, subsequent amounts 0.25 and
        // 0.125 and three copies held, the next copy gives 0.5 + 0.25 + 0.125 + 0.125 = 1, shown
        // as 100 for a percent buff; the current total is 0.875, shown as 88.
        for (int32_t i = 0; i < m; ++i) amount += subsequent[std::min(i, subsequent.Length() - 1)];
        return convert_to_display_unit(bonus, amount);
    }
    case 2: return convert_to_display_unit(bonus, bonus.buffAmount2);
    case 3: return convert_to_display_unit(bonus, bonus.buffAmount3);
    default: throw ArgumentOutOfRangeException("amountIndex");
    }
}

}  // namespace survival

// What a hit's elemental bonus does to the character it lands on: electric
// shocks it and leaves a damage area around it, fire sets it burning, toxic
// poisons it for a number of frames. A repeat within an effect's window shows
// the lighter of its two feedbacks.
#include "gameplay/characters/character.h"

#include "core/utils_collections.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/object_sound.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace {

// The keys of the game state's effect clock, made once: a text made from a
// literal allocates.
const String hitElectric("hitElectric");
const String electricArea("electricArea");
const String hitFire("hitFire");
const String hitToxic("hitToxic");
const String fireArea("fireArea");

// 0 for the full effect, 1 for a repeat within `window` frames of the last.
int32_t variant_of(const String& key, int32_t window)
{
    return survival::compute_buff_effect_lod(*game::state, key, window) ? 1 : 0;
}

// Entry `variant` of a two-entry array, clamped into a shorter one; none for an empty one.
template <class A>
auto* entry(A& array, int32_t variant)
{
    if (utils::is_empty(array)) return static_cast<decltype(&array[0])>(nullptr);
    return &array[std::min(variant, array.Length() - 1)];
}

void play_variant(Array<AssetRef_s<FeedbackData>>& feedbacks, int32_t variant, Character& character)
{
    if (AssetRef_s<FeedbackData>* feedback = entry(feedbacks, variant)) kept_feedbacks::play_once(*feedback, character);
}

}  // namespace

void Character::receive_hit_buff_electric(Fix amount)
{
    play_variant(main_::get_Globals()->buffElectrified, variant_of(hitElectric, 60), *this);
    const int32_t areaVariant = variant_of(electricArea, 120);
    const SurvivalConfigData* config = survival::bonus_configuration();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!config || !level) return;
    const AssetRef_s<DamageAreaData>* area = entry(config->electricDamageArea, areaVariant);
    if (!area) return;
    const FixVec3 at(X(), Y() + MainHurtBoxHeight() / Fix::from_int(2), Z());
    const std::shared_ptr<DamageAreaInstance> spawned = level->spawn_damage_area(*area, at);
    if (!spawned) return;
    spawned->overrideDamages = amount;
    spawned->immuneObjectUidList.Add(uid);
    spawned->teamId = 0;
}

void Character::receive_hit_buff_fire(Fix amount)
{
    play_variant(main_::get_Globals()->buffSetOnFire, variant_of(hitFire, 60), *this);
    if (amount > buffFireDamageMultiplier) {
        buffFireDamageMultiplier = amount;
        buffFireSourceTeamId = CharacterState::contextSourceTeamId;
    }
    const SurvivalConfigData* config = survival::bonus_configuration();
    buffFireTimer = config ? config->fireBuffDuration : 0;
}

void Character::land_burning()
{
    const int32_t variant = variant_of(fireArea, 120);
    const SurvivalConfigData* config = survival::bonus_configuration();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const AssetRef_s<DamageAreaData>* area = config && level ? entry(config->fireDamageAreaData, variant) : nullptr;
    const std::shared_ptr<DamageAreaInstance> spawned = area ? level->spawn_damage_area(*area, Position()) : nullptr;
    if (spawned) {
        const std::shared_ptr<DamageAreaData> data = spawned->Data();
        spawned->overrideDamages = buffFireDamageMultiplier * (data && data->hit ? data->hit->damages : Fix());
        spawned->immuneObjectUidList.Add(uid);
        spawned->teamId = buffFireSourceTeamId;
        object_sound::post("spawn_fire_buff_damage_area", *spawned);
    }
    buffFireDamageMultiplier = Fix();
    buffFireTimer = 0;
}

void Character::receive_hit_buff_toxic(Fix amount)
{
    play_variant(main_::get_Globals()->buffGetToxic, variant_of(hitToxic, 60), *this);
    // The amount is a duration in frames.
    toxicByBuffTimer = std::max(toxicByBuffTimer, amount.IntegerPart());
}

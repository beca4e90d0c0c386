// The character's life, stamina and fury rules: maximum life, the AI phases
// entered on life loss, death, and the stamina and fury setters.
#include "gameplay/characters/character.h"

#include "core/number_text.h"
#include "core/utils_log.h"
#include "gameplay/characters/character_sound.h"
#include "core/exact_cast.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/run_kill_counts.h"

// Resolves dataRef on demand. The result may be null, and the methods below each choose what that
// means: a scale of 1 by 1, a maximum life of 100, no current move, or no effect at all.
const std::shared_ptr<CharacterData>& Character::Data() const
{
    // Resolving fills the reference's cache, which is not part of the character's value.
    return _data.get(const_cast<AssetRef_s<CharacterData>&>(dataRef));
}

const std::shared_ptr<CharacterData::Move>& Character::CurrentMoveData() const
{
    // Returning by reference needs an object that outlives the call, so the case without data
    // hands out this static empty pointer.
    static const std::shared_ptr<CharacterData::Move> none;
    const std::shared_ptr<CharacterData>& data = Data();
    return data ? data->get_move_by_id(currentMoveId) : none;
}

FixVec2 Character::get_Scale() const
{
    const std::shared_ptr<CharacterData>& data = Data();
    return data ? data->scale : FixVec2(Fix::from_int(1), Fix::from_int(1));
}

// A loss and a gain follow different paths. With a maximum of 10 and a stamina of 6, setting 4
// stores 4 and restarts the regeneration delay, while setting 12 stores 10 and leaves the delay
// alone.
void Character::set_Stamina(Fix value)
{
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return;
    if (data->alwaysMaxStamina) {
        stamina = data->maxStamina;
        return;
    }
    if (value < stamina) {
        staminaTimer = data->timeToStartStaminaRegeneration;
        stamina = value;
        return;
    }
    stamina = std::min(value, data->maxStamina);
    // Reached when the value did not drop: a gain that still leaves stamina at 0 or less keeps
    // IsBrenvik as it was.
    if (stamina > Fix()) IsBrenvik = false;
}

void Character::set_Fury(Fix value)
{
    const GameplayConfigData& config = game::Config();
    if (!config.furyEnabled) {
        fury = Fix();
        return;
    }
    if (value < config.furyMax) {
        fury = std::max(value, Fix());
        return;
    }
    // Read before fury is overwritten, so the effect plays on the crossing and not on later gains
    // at the top. With a maximum of 100, going from 90 to 120 stores 100 and plays it; setting 120
    // again plays nothing.
    const bool wasBelow = fury < config.furyMax;
    fury = config.furyMax;
    if (wasBelow && IsPlayer()) kept_feedbacks::play_once(main_::get_Globals()->fullRageEffect, *this);
}

Fix Character::get_MaxLife() const
{
    Fix maxLife;
    // An override of 0 means none. The character's own override wins over the spawner's, which
    // wins over the data's value.
    if (overrideMaxLife > Fix()) {
        maxLife = overrideMaxLife;
    } else if (const auto spawner = SpawnerData(); spawner && spawner->overrideMaxLife > Fix()) {
        maxLife = spawner->overrideMaxLife;
    } else {
        const std::shared_ptr<CharacterData>& data = Data();
        maxLife = data ? data->maxLife : Fix::from_int(100);
    }
    // The difficulty scales overrides too, but for enemies alone: a spawner override of 200 with a
    // coefficient of 1.5 gives 300.
    if (!IsEnemy()) return maxLife;
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (mode && !mode->get_ScalesEnemyLife()) return maxLife;
    // The game mode's settings, as game::DifficultySettings() gives them, from the mode already found.
    const std::shared_ptr<::DifficultySettings> difficulty = mode ? mode->get_difficulty_settings() : nullptr;
    return difficulty ? maxLife * difficulty->enemyLifeCoef : maxLife;
}

// Expects life as it was before the loss, since it compares both sides of each threshold itself.
// With a maximum of 200 and a phase at 50 percent, the threshold is 100: a loss of 30 from 120
// enters the phase, the same loss from 90 does not.
void Character::on_life_substract(Fix amount)
{
    auto* ai = exact_cast<AiCharacterController>(controller.get());
    const std::shared_ptr<CharacterData>& data = Data();
    if (!ai || !data || data->phaseArray.is_null()) return;
    const Fix maxLife = get_MaxLife();
    // 64 bits: a huge loss must not wrap the life that remains.
    const int64_t remaining = static_cast<int64_t>(life.raw) - amount.raw;
    for (int32_t i = 0; i < data->phaseArray.Length(); ++i) {
        const Fix percentage = data->phaseArray[i].setWhenLifeLessThanPercentage;
        // A percentage of 0 marks an entry that life loss does not trigger. It still counts in the
        // numbering, because the phase is the entry's index plus one.
        if (percentage == Fix()) continue;
        const Fix threshold = maxLife * (percentage / Fix::from_int(100));
        // There is no break: when one blow crosses several thresholds, the last crossed entry in
        // array order sets the phase.
        if (remaining < threshold.raw && life >= threshold) ai->phase = i + 1;
    }
}

// Kept apart from on_die so that a player's fall into a hole can use the same feedback without the
// log line, the kill count or the sleep timer.
void Character::play_die_feedback()
{
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data) return;
    kept_feedbacks::play_once(data->dieFeedbackRef, *this);
    character_sound::post(data->dieSoundEvent.view_or_empty(), *this);
}

void Character::on_die()
{
    play_die_feedback();
    if (game::has_view())
        utils::log_write_line("gameplay",
                              utils::to_string(game::state ? game::state->framesElapsed : 0) + ":" +
                                  std::string(dataRef.Name().view_or_empty()) + " died",
                              utils::LogImportanceEnum::info);
    const std::shared_ptr<CharacterData>& data = Data();
    // The run's kills, for the survival result; a quiet copy has no view and counts nothing.
    if (game::has_view() && game::get_IsSurvival() && teamId != 0 && data && !data->takesNoDamage) {
        // A path not yet in the table starts from 0, so its first kill stores 1.
        int32_t kills = 0;
        program::killCountByCharacterDataPath.TryGetValue(dataRef.Path(), kills);
        program::killCountByCharacterDataPath.set_Item(dataRef.Path(), kills + 1);
    }
    if (data && SleepOnGroundInsteadOfDying())
        sleepOnGroundTimer = static_cast<float>(data->TimeToSleepOnGroundBeforeAutoRevive());
}

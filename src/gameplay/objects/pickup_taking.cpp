// A character takes a pickup: stars, the combo's extra time, score or life
// (food that heals gives no score), the feedback, the weapon in hand and the
// pickup's command.
#include "gameplay/objects/pickup_instance.h"

#include "gameplay/characters/character.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/level_links.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

// Works through the pickup's effects in a fixed order: stars, combo timer, score, life, feedback,
// held weapon and lastly the pickup's function. The definition is resolved once up front, and
// without one nothing happens. The score test reads the character's life before the healing step
// changes it, so those two steps must keep their order.
void PickupInstance::apply_effects(const std::shared_ptr<PickupInstance>& pickup, Character& character)
{
    const std::shared_ptr<PickupData> data = pickup->get_PickupData();
    if (!data) return;
    GameState& game = *game::state;
    move_rules::add_stars(character, data->starGain);
    const bool gives = data->starGain > 0 || data->scoreGain > 0 || data->lifeGain > Fix();
    // The timer is set, not added to, and only while it still runs, so a pickup cannot revive a
    // combo that has run out.
    if (gives && character.playerId != -1 && game.comboTimer > 0) game.comboTimer = game::Config().comboAdditionalDuration;
    const bool noHeal = character.get_buff_amount(SurvivalBuffEnum::lifeRegenNoHeal, false, 1, nullptr) > Fix();
    // At life 50 of 100 a gain of 20 heals and gives no score. At 100 of 100 it gives the score,
    // and life_add is still called below.
    if (data->lifeGain <= Fix() || character.life >= character.get_MaxLife() || noHeal)
        game.add_score(character.playerId, data->scoreGain, ScoreIncreaseReasonEnum::pickup);
    if (data->lifeGain > Fix() && !noHeal) {
        character.life_add(data->lifeGain, UiEventTypeEnum::pickupLife);
        if (PlayerState_s* player = move_rules::player_state(character)) {
            // A quiet copy replays the frame: only the step the player sees grants.
            if (!game::isQuietMode) game_program_links::get().setAchievementForPlayer("life_pickup", character.playerId);
            const Fix maxLife = character.get_MaxLife();
            // Life and banked life together must not exceed the maximum: with a maximum of 100,
            // life 90 and 30 banked, the bank shrinks to 10.
            if (character.life + player->bankedLife > maxLife)
                player->bankedLife = std::max(Fix(), maxLife - character.life);
        }
    }
    if (data->feedbackRef.IsNotNull()) feedback_links::get().playOnPhysicalObject(data->feedbackRef, &character, 1.0f);
    if (data->weapon) {
        if (character.heldPickup) {
            ThrownPickup::character_drop(character, true);
            character.heldPickup = nullptr;
        }
        character.heldPickup = pickup;
    }
    if (data->function) {
        FunctionContext_s context;
        context.sprite = character.sprite.get();
        context.body = game::character.get();
        context.character = game::character.get();
        level_links::get().execute(*data->function, context);
    }
}

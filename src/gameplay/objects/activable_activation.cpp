// Switching an activable on: the feedback on who did it, the bonus of a
// dispenser, the destruction of its kind, its commands, the portal, then its
// own animation and deactivation timer.
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/object_walk.h"

#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_bonuses.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_sequencer.h"

using State = ActivableInstance::StateEnum;

// Switches activables on, from a player's pickup button or a direct on_activate call, and carries
// out the consequences. The button search stops at the first activable whose box contains the
// player's position, so one press switches at most one. on_activate first notes whether the switch
// was off, because feedback, commands, the portal and the animation happen only on that change,
// while the bonus and the destruction of its kind also follow a repeated activation. Commands and
// bonuses are delegated to run_activation_commands and give_bonus.
bool ActivableInstance::activate_with_pickup_button(Character& character)
{
    if (!character.IsPlayer()) return false;
    const FixVec2 point = character.LevelSpacePosition();
    for (ObjectWalk walk; walk.MoveNext();) {
        if (walk.CurrentCharacter()) continue;
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        auto* activable = dynamic_cast<ActivableInstance*>(object.get());
        if (!activable || !activable->ActivateWithPickupButton() ||
            !activable->get_LevelSpaceActivationBox().is_point_inside(point))
            continue;
        activable->on_activate(&character);
        return true;
    }
    return false;
}

void ActivableInstance::on_activate(Character* character)
{
    if (IsSpawningOrDestroying()) return;
    const std::shared_ptr<ActivableData> data = Data();
    if (!data) return;
    // Taken before the destroy loop, which includes this object and could change its state.
    const bool wasOff = state != State::activate && state != State::activated;
    // The character may be null; the activation then goes ahead without feedback.
    if (wasOff && character)
        feedback_links::get().playOnPhysicalObject(data->feedbackToApplyOnTheCharacterThatJustActivated, character, 1.0f);
    if (bonusId >= 0) give_bonus(character);
    if (data->destroyActivablesWithTheSameDataOnActivation) {
        // This one included: a switch that was off still ends switched on below.
        if (const std::shared_ptr<LevelState> level = game::get_LevelState())
            for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
                if (auto* other = dynamic_cast<ActivableInstance*>(object.get()); other && other->dataRef.Path() == dataRef.Path())
                    other->destroy();
    }
    if (wasOff) {
        run_activation_commands();
        if (data->isSurvivalPortal)
            if (const std::shared_ptr<LevelState> level = game::get_LevelState()) survival::on_portal_selected(*level);
    }
    // Ends here without touching the deactivation timer. The specific animation is preferred and
    // the general one is its fallback; the state is set whether or not either exists.
    if (data->destroyOnActivation) {
        state = State::destroyingFromActivation;
        static const String fromActivation("destroyingFromActivation");
        static const String destroying("destroying");
        if (!play_if_present(fromActivation, false)) play_if_present(destroying, false);
        return;
    }
    if (wasOff) {
        static const String activate("activate");
        static const String activated("activated");
        // Without an "activate" animation the intermediate state is skipped, so the switch does
        // not wait in it for an animation that never plays.
        if (play_if_present(activate, false)) {
            state = State::activate;
        } else {
            state = State::activated;
            play_if_present(activated, true);
        }
    }
    // Also reached when the switch was already on, so activating it again restarts the countdown.
    deactivateTimer = data->deactivateTimerDuration;
}

void ActivableInstance::run_activation_commands()
{
    const std::shared_ptr<ActivableData> data = Data();
    const std::shared_ptr<LevelObject::ActivableSpawner> spawner = Spawner();
    const LevelLinks& links = level_links::get();
    // The shared data's commands run before the spawner's own, each with a fresh context so that
    // nothing carries over. The list holds pointer copies, which keep both command sets alive
    // while they run.
    for (const std::shared_ptr<FunctionData>& commands : {data->onJustActivated, spawner ? spawner->onJustActivated : nullptr}) {
        if (!commands) continue;
        FunctionContext_s context;
        context.sprite = sprite.get();
        context.levelObject = spawner;
        context.body = this;
        links.execute(*commands, context);
    }
}

void ActivableInstance::give_bonus(Character* character)
{
    SurvivalRun_s run;
    // A custom run with the flag set gives the bonus to all; any other case gives it to the
    // activating character alone.
    if (game::get_SurvivalRun(run) && run.isCustom && run.customAllPlayersGetBonus) {
        // Every player index, whether its character lives or not.
        for (int32_t p = 0; p < game::PlayerCount(); ++p) apply_bonus_effects(p);
    } else if (character) {
        // Without a character outside that mode there is nobody to give it to.
        apply_bonus_effects(character->playerId);
    }
    const SurvivalConfigData* config = survival::bonus_configuration();
    // The sound is posted once per bonus, however many players received it, and an unknown bonusId
    // posts none.
    if (const SurvivalBonus* bonus = config ? survival::find_bonus(*config, bonusId) : nullptr)
        game::post_audio_event(bonus->pickupSoundEvent.view_or_empty());
    // Likewise the survival side is told once per bonus, and only when the survival level id is
    // not negative.
    if (game::get_SurvivalLevelId() >= 0)
        if (const std::shared_ptr<LevelState> level = game::get_LevelState()) survival::on_bonus_taken(*level);
}

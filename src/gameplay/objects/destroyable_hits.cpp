// A destroyable taking hits: who may hit it, the damage or the arming of an
// explosive, the hit and damage stages, the break with its fling and drop,
// and the bonus level that a proper weapon opens.
#include "gameplay/objects/destroyable_object_instance.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/hit_feedback.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/graphics_config_data.h"
#include "schema/level_data.h"
#include "schema/level_object_paths.h"
#include "schema/main_root_content.h"
#include "schema/weapon_data.h"

#include <typeinfo>

namespace {

const String hitStages[3] = {String("Hit1"), String("Hit2"), String("Hit3")};
const String destroyed("Destroyed");

void start_one_shot(AnimatedSprite& sprite, const String& name)
{
    sprite.play_animation_scaled(Fix::from_int(-1), name, -1, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
}

}  // namespace

// Picks the animation for the life that is left and returns false, with name untouched, when the
// life is full or the first stage's animation is missing.
bool DestroyableObjectInstance::get_dedicated_damage_anim(String& name, const String& first, const String& second,
                                                          const String& third)
{
    const Fix maxLife = get_MaxLife();
    // Without a positive life there is no stage to divide the life into.
    if (maxLife <= Fix() || life >= maxLife || !sprite->has_animation(first)) return false;
    int32_t count = 1;
    // Stages count only without a gap: a third animation is ignored when the second is missing.
    if (sprite->has_animation(second)) count = sprite->has_animation(third) ? 3 : 2;
    // With three stages and a maximum life of 90, life 60 gives 3 - 2 = stage 1, 30 gives stage 2
    // and 10 gives stage 3.
    const int32_t stage = count - (life * Fix::from_int(count) / maxLife).to_int();
    name = stage == 2 ? second : stage == 3 ? third : first;
    return true;
}

bool DestroyableObjectInstance::can_be_hit_by(PhysicalObjectBase* hitter, const CharacterData::Hit& hit,
                                              int32_t /*hitterTeamId*/)
{
    if (!hit.canHitDestroyables || life <= Fix()) return false;
    // Until the object has been on screen, only a thrown pickup can hit it.
    return hasEnteredTheScreenOnce || exact_cast<ThrownPickup>(hitter) != nullptr;
}

void DestroyableObjectInstance::receive_hit(PhysicalObjectBase* hitter, const std::shared_ptr<CharacterData::Hit>& hit,
                                            Vec3 position)
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    // A survival level's appearance ignores hits entirely.
    if (!hit || !data || game::is_in_survival_no_interaction_mode(true, true)) return;
    // Particles fly against the hitter's direction; a hit without a hitter uses -1.
    const float direction = hitter ? -hitter->get_Direction().obsolete_float() : -1.0f;
    const FeedbackLinks& feedbacks = feedback_links::get();
    // Both feedbacks play for the hit, from the attacker, turned as the hit turns its particles.
    if (data->gotHitFeedback.IsNotNull())
        feedbacks.playForHit(data->gotHitFeedback, this, hitter, position, direction, static_cast<float>(hit->damages),
                             hit->particlesRotation, String());
    increase_combo_just_hit(hitter);
    hit_feedback::play(*hit, this, hitter, direction, position);
    // With oneDamagePerHit the life is a number of hits: life 3 takes three, however strong. The
    // feedback above still receives the hit's real damage.
    const Fix damage = data->oneDamagePerHit ? Fix::One : hit->damages;
    // A hit on an explosive only arms its timer and costs no life, so it goes on through the
    // surviving branch below.
    if (data->willBlowStateTime > 0) set_will_blow();
    else life_substract(damage, UiEventTypeEnum::gotHit, hitter);
    if (life > Fix()) {
        String stage;
        // A damage stage and a freeze exclude each other. An explosive still at full life has no
        // stage and therefore freezes.
        if (get_dedicated_damage_anim(stage, hitStages[0], hitStages[1], hitStages[2])) start_one_shot(*sprite, stage);
        else hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
        return;
    }
    hitFreezeTimer = Fix();
    // do_destroy() starts the Destroyed animation, and this test relies on that to keep a further
    // hit from flinging the object or dropping its pickup twice. Without a hitter the object
    // counts as its own destroyer.
    if (sprite->AnimationName() != destroyed) do_destroy(hitter ? *hitter : *this);
    try_open_bonus_level(hitter, *hit);
}

void DestroyableObjectInstance::try_open_bonus_level(PhysicalObjectBase* hitter, const CharacterData::Hit& hit)
{
    const std::shared_ptr<LevelObject::PhysicalObjectSpawner> spawner = get_Spawner();
    auto* character = exact_cast<Character>(hitter);
    GameState& game = *game::state;
    // Only a hit delivered by a character itself can open the bonus level, and only in the
    // gameplay mode.
    if (!spawner || !spawner->bonusOnDestroyable || !character || game.mode != GameSessionModeEnum::gameplay) return;
    BonusOnDestroyable& bonus = *spawner->bonusOnDestroyable;
    const std::shared_ptr<WeaponData> weapon = character->heldPickup ? character->heldPickup->get_WeaponData() : nullptr;
    const std::shared_ptr<CharacterData::Move>& move = character->CurrentMoveData();
    // Holding the right weapon is not enough: the current move must also be one whose weapon type
    // is not ignore.
    const bool rightWeapon =
        weapon && weapon->type == bonus.weaponType && move && move->weaponType != WeaponTypeEnum::ignore;
    // A hit flagged with canActivateBonusLevels opens the level whatever the character holds.
    if (!rightWeapon && !hit.canActivateBonusLevels) return;
    const std::shared_ptr<GraphicsConfigData> graphics = main_::get_MetaGameConfig()->graphicsConfig.get();
    // The timer covers both parts of the transition, and is 0 when there is no graphics
    // configuration.
    game.gotoBonusTimer = graphics ? graphics->gotoBonusTransitionDuration1 + graphics->gotoBonusTransitionDuration2 : 0;
    game.gotoBonusLevel = bonus.levelDataRef;
    const std::shared_ptr<LevelData> level = game::LevelData();
    // If the path leads to no grid, the return spawn id keeps its previous value.
    if (level)
        if (const auto grid = level_object_paths::try_get_first(bonus.returnSpawnPosRef, *spawner, level->groupArray))
            game.gotoBonusReturnSpawnGridId = grid->_globalTypeSpecificId;
    feedback_links::get().playOnPhysicalObject(bonus.feedback, this, 1.0f);
}

void DestroyableObjectInstance::do_destroy(PhysicalObjectBase& destroyer)
{
    // This comes first and does not depend on the data, since receive_hit() recognises a broken
    // object by this animation.
    start_one_shot(*sprite, destroyed);
    const std::shared_ptr<DestroyableObjectData> data = Data();
    if (data && data->destroyAnimation == DestroyAnimationEnum::bounceAndBlink) {
        // A zero difference counts as positive: an object that blows by itself flies toward -x.
        const Fix away = destroyer.X() - X() < Fix() ? Fix(0x11EC) : Fix(-0x11EC);
        // The object flies away from its destroyer at 0.07 with an upward speed of 0.1: a
        // destroyer at a smaller x sends it towards +x.
        speed.x = away;
        speed.y = Fix(0x199A);
    }
    // The drop needs no object data, only a pickup reference and a level.
    if (pickupDataRef.IsNotNull())
        if (const std::shared_ptr<LevelState> level = game::get_LevelState()) level->spawn_pickup(pickupDataRef, Position(), false);
}

void DestroyableObjectInstance::set_will_blow()
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    // A timer already running is left alone, so further hits do not postpone the explosion.
    if (!data || data->willBlowStateTime <= 0 || willBlowTimer != 0) return;
    willBlowTimer = data->willBlowStateTime;
    static const String willBlow("WillBlow");
    // The animation loops because the timer, not its length, sets how long the state lasts.
    // Without the animation the timer is still armed.
    if (sprite->has_animation(willBlow))
        sprite->play_animation_scaled(Fix::from_int(-1), willBlow, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
}

void DestroyableObjectInstance::play_quake(Fix amount)
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    // The upward speed is replaced, not added to, by 0.15 to 0.2 times the amount, so an amount of
    // 2 gives 0.3 to 0.4. Other kinds of object draw no random number.
    if (data && data->destroyAnimation == DestroyAnimationEnum::bounceAndBlink)
        speed.y = amount * game::Random().get_fix(Fix(9830), Fix(13107));
}

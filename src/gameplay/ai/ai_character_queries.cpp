// The character queries the AI asks: scripted invincibility, whether an AI
// may attack it, its ground box, and the sleeper's revive.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_facade.h"

bool Character::IsScriptedInvincibleIgnoringUndergroundMode() const
{
    if (isSpawnInvincible || isScriptControlled || respawnInvincibleTimer > 0 || spawnStaticInvincibleTimer > 0)
        return true;
    if (!game::state) return false;
    if (IsPlayer() && (game::state->mode != GameSessionModeEnum::gameplay || game::state->bossHasBeenKilled)) return true;
    // Nothing may touch anyone, player or not, while a survival level
    // appears, before its fight starts and during its bonus wave.
    return game::is_in_survival_no_interaction_mode(true, false);
}

bool Character::IsScriptedInvincible() const
{
    return IsScriptedInvincibleIgnoringUndergroundMode() || undergroundMode != UndergroundModeEnum::none;
}

// The replicated settings decide, never the local ones: other machines and
// quiet copies replay the step.
bool Character::IsSpectator() const { return IsPlayer() && game::TrainingSpectatorMode(); }

bool Character::basic_check_can_be_attacked_by_ai(const Character& attacker) const
{
    if (state_is(CharacterStateKind::OnGround)) return false;
    if (IsKOInAir() && !IsPlayer()) {
        const std::shared_ptr<CharacterData>& data = attacker.Data();
        if (!data || !data->aiCanAttackTargetKOInAir) return false;
    }
    return untargettableTimer <= 0;
}

FixBoundingBox2d_s Character::get_main_ground_hurt_box(FixVec2 p) const
{
    return FixBoundingBox2d_s::new_expand_around(p, MainHurtBoxHalfWidth(), HurtBoxHalfDepth());
}

void Character::TryRevive()
{
    if (SleepOnGroundInsteadOfDying() && sleepOnGroundTimer > 0 && life < Fix::One) sleepOnGroundTimer = 0;
}

Fix Character::get_speed_z_to_slide_to_target(FixVec2 target, Fix maxSpeed) const
{
    const FixVec2 v = target - LevelSpacePosition();
    if (v.IsZero()) return Fix();
    const FixVec2 n = v.get_normalized();
    return math::clamp(-n.y * speed.x * math::sign(n.x), -maxSpeed, maxSpeed);
}

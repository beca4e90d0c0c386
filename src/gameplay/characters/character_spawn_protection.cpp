// Spawn protection: a newcomer that does not stand on free ground (inside
// the walkable ground and outside every collision block, as one brought in
// off the floor's edge) passes through the background and cannot be hit
// until it does.
#include "gameplay/characters/character.h"

#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

void Character::update_spawn_invincibility()
{
    const FixVec2 at = LevelSpacePosition();
    const bool onFreeGround = game::get_is_point_inside_active_zone(at, DecorZoneEnum::walkable) &&
                              !game::get_is_point_inside_active_zone(at, DecorZoneEnum::collision);
    if (onFreeGround == !isSpawnInvincible) return;
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    AssetRef_s<FeedbackData>& feedback = globals->spawnInvincible;
    isSpawnInvincible = !onFreeGround;
    if (onFreeGround) sprite->remove_feedback(feedback);
    else if (feedback.IsNotNull()) sprite->add_feedback_unique(feedback, false);
}

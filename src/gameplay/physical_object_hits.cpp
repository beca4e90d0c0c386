// What the hit exchange asks of any physical object: its hurt box from its
// sprite and the combo count of a player's hit.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/physical_object_base.h"

FixBoundingBox3d_s PhysicalObjectBase::get_hurt_box(Fix halfDepth)
{
    if (halfDepth <= Fix()) halfDepth = game::Config().defaultCharacterHurtBoxHalfDepth;
    const std::shared_ptr<AnimatedSpriteData> data = sprite->dataRef.get();
    const FixBoundingBox2d_s box = data ? data->MainHurtBox() : FixBoundingBox2d_s();
    const FixVec3 p = sprite->position;
    return FixBoundingBox3d_s(FixVec3(p.x + box.min.x, p.y + box.min.y, p.z - halfDepth),
                              FixVec3(p.x + box.max.x, p.y + box.max.y, p.z + halfDepth));
}

void PhysicalObjectBase::increase_combo_just_hit(PhysicalObjectBase* hitter)
{
    if (!hitter || !game::state || hitter->playerId < 0 || hitter->playerId >= utils::get_count(game::state->playerStateArray))
        return;
    if (!dynamic_cast<Character*>(hitter) && !dynamic_cast<ThrownPickup*>(hitter)) return;
    game::state->combo_increase(hitter->playerId, Fix());
}

// The held weapon seen from the character: how fast its bonuses let it wear,
// whether a pickup replaces it by the definition's own weapon, letting it
// fall, and the show of catching a thrown one.
#include "gameplay/characters/character.h"

#include "gameplay/characters/move_rules.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_state.h"
#include "gameplay/game_view_links.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

#include <algorithm>

namespace {

// Made once: a text made from a literal allocates.
const String catchName("Catch");

}  // namespace

Fix Character::WeaponDurabilityMultiplier()
{
    return std::max(Fix::from_int(1) - get_buff_amount(SurvivalBuffEnum::weaponsDurability, false, 1, nullptr), Fix());
}

bool Character::should_replace_weapon_on_pickup(const PickupInstance& pickup) const
{
    const std::shared_ptr<CharacterData>& data = Data();
    if (!data || String::IsNullOrEmpty(data->pickupReplaceWeapon.Path())) return false;
    const std::shared_ptr<WeaponData> weapon = pickup.get_WeaponData();
    return weapon && !weapon->onlyThrow;
}

void Character::drop_weapon(bool voluntary)
{
    if (!heldPickup) return;
    ThrownPickup::character_drop(*this, voluntary);
    heldPickup = nullptr;
}

void Character::play_catch_weapon()
{
    if (IsPlayer()) {
        // The program grants it once per player; a quiet copy grants nothing.
        if (game::has_view()) game_program_links::get().setAchievementForPlayer("catch_weapon", playerId);
    }
    game::state->record_move(*this, TrainingMoveEnum::catchWeapon);
    const Fix direction = get_Direction();
    if (game::has_view()) {
        const MoveConditionEnum button =
            game::get_ctrl_option_legacy(playerId) ? MoveConditionEnum::pressX : MoveConditionEnum::pressB;
        game_view_links::get().validateCommand(button, MoveCommandEnum::none, direction.obsolete_float(), RawButtonEnum::none);
    }
    move_rules::play_by_name(*sprite, catchName, AnimatedSprite::AnimationMode::OneShot);
    AnimatedSpriteData::WeaponDummy_s dummy;
    if (!sprite->try_get_weapon_dummy(dummy)) return;
    const FixVec2 scale = get_Scale();
    const Vec3 at((X() + dummy.offset.x * scale.x * direction).obsolete_float(), (Y() + dummy.offset.y * scale.y).obsolete_float(),
                  Z().obsolete_float());
    feedback_links::get().playAtPosition(main_::get_Globals()->catchFx, at, direction.obsolete_float());
}

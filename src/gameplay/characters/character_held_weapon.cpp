// The held weapon's part of the character's frame: it plays its in-hand
// animation (or its hit-frame animation while the move strikes), shows the
// elemental buffs it carries, sits on the hand (the weapon dummy of the
// character's current frame) turned as the hand is, and runs the pickup's
// common part of a frame, which may break it.
#include "gameplay/characters/character.h"

#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/physical_object_base.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

namespace {

// Made once: a text made from a literal allocates.
const String inHandName("InHand");
const String inHandHitFrameName("InHandHitFrame");

using Mode = AnimatedSprite::AnimationMode;

bool plays(AnimatedSprite& sprite, const String& name, Mode mode)
{
    return sprite.Mode == mode && sprite.AnimationName().view_or_empty() == name.view_or_empty();
}

// The in-hand look while the move does not strike.
void play_in_hand(AnimatedSprite& weapon, const CharacterData* definition, const WeaponData* weaponData)
{
    if (definition && definition->useDefaultAnimForWeaponInHand) {
        if (weapon.animationId != 0 || weapon.Mode != Mode::Loop) weapon.play_animation(String(), 0, Mode::Loop, true, false, Fix());
        return;
    }
    const Mode mode = weaponData && weaponData->animateWhileInHand ? Mode::Loop : Mode::OneShot;
    if (!plays(weapon, inHandName, mode)) weapon.play_animation(inHandName, -1, mode, true, false, Fix());
}

void show_carried_buffs(Character& c, PickupInstance& weapon)
{
    GlobalAssetsData& globals = *main_::get_Globals();
    const struct {
        SurvivalBuffEnum buff;
        AssetRef_s<FeedbackData>& feedback;
    } buffs[] = {{SurvivalBuffEnum::toxic, globals.weaponToxic},
                 {SurvivalBuffEnum::fire, globals.weaponFire},
                 {SurvivalBuffEnum::electric, globals.weaponElectric}};
    for (const auto& shown : buffs)
        if (!shown.feedback.IsNull())
            kept_feedbacks::keep_while(weapon, shown.feedback, c.get_buff_amount(shown.buff, true, 1, &weapon) > Fix());
    weapon.update_effects();
}

}  // namespace

void Character::update_held_weapon()
{
    if (!heldPickup) return;
    PickupInstance& weapon = *heldPickup;
    const std::shared_ptr<CharacterData>& definition = Data();
    const std::shared_ptr<WeaponData> weaponData = weapon.get_WeaponData();
    const bool animates = weaponData && weaponData->animateWhileInHand;
    const bool hitFrame = weapon.has_animation(inHandHitFrameName) && CurrentHit() != nullptr;
    if (!hitFrame) play_in_hand(weapon, definition.get(), weaponData.get());
    show_carried_buffs(*this, weapon);

    AnimatedSpriteData::WeaponDummy_s dummy;
    if (sprite->try_get_weapon_dummy(dummy)) {
        if (!hitFrame && !animates) weapon.frame = Fix::from_int(dummy.frame);
        if (animates) weapon.update_animation(false);
        const Fix direction = get_Direction();
        const FixVec2 scale = get_Scale();
        weapon.flipX = direction < Fix();
        weapon.position = FixVec3(X() + dummy.offset.x * scale.x * direction, Y() + dummy.offset.y * scale.y, Z());
        weapon.rotation = dummy.rotation;
    } else {
        weapon.position = Position();
    }
    if (hitFrame) {
        if (weapon.AnimationName().view_or_empty() != inHandHitFrameName.view_or_empty())
            weapon.play_animation(inHandHitFrameName, -1, Mode::OneShot, true, false, Fix());
        weapon.update_animation(false);
    }

    PhysicalObjectBase::contextIsDestroyed = false;
    weapon.common_update(weapon);
    if (!PhysicalObjectBase::contextIsDestroyed) return;
    heldPickup = nullptr;
    PhysicalObjectBase::contextIsDestroyed = false;
}

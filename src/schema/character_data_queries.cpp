// The fighter definition's look-ups by index from data (always in range or
// none) and its derived values.
#include "schema/character_data.h"

#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "schema/gameplay_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

const std::shared_ptr<CharacterData::Move>& CharacterData::get_move_by_id(int32_t id) const
{
    // Returned by reference, so the empty pointer has to outlive the call; a local one would
    // dangle.
    static const std::shared_ptr<Move> none;
    if (id < 0 || id >= utils::get_count(moveArray)) return none;
    return moveArray[id];
}

std::shared_ptr<CharacterData::Move> CharacterData::get_move_by_clamped_id(int32_t id) const
{
    return utils::try_get_or_clamp_index_at(moveArray, id);
}

CharacterData::Stance_s CharacterData::get_stance(int32_t stanceId) const
{
    // Ids count from 1: with three stances, id 1 reads element 0 and id 9 is clamped to element 2.
    // Zero and below must be caught first, or id 0 would ask for element -1 instead of giving the
    // all-zero record.
    return stanceId <= 0 ? Stance_s{} : utils::try_get_or_clamp_index_at(stanceArray, stanceId - 1);
}

CharacterData::Phase_s CharacterData::get_phase(int32_t phase) const
{
    return phase <= 0 ? Phase_s{} : utils::try_get_or_clamp_index_at(phaseArray, phase - 1);
}

std::shared_ptr<AnimatedSpriteData> CharacterData::RawSpriteData() const
{
    // Resolving fills the reference's cache, which is not part of the definition's value.
    return const_cast<AssetRef_s<AnimatedSpriteData>&>(spriteDataRef).get();
}

Fix CharacterData::RawHurtBoxHalfWidth() const
{
    const std::shared_ptr<AnimatedSpriteData> sprite = RawSpriteData();
    // Only the right edge is read, as a distance from the origin: a box from x -0.25 to 0.5 gives
    // 0.5. No sprite gives 0.
    return sprite ? sprite->MainHurtBox().max.x : Fix();
}

Fix CharacterData::RawHurtBoxHeight() const
{
    const std::shared_ptr<AnimatedSpriteData> sprite = RawSpriteData();
    if (!sprite) return Fix();
    const FixBoundingBox2d_s box = sprite->MainHurtBox();
    // The full extent, unlike the half width: y from 0.25 to 2.0 gives 1.75.
    return box.max.y - box.min.y;
}

int32_t CharacterData::TimeToSleepOnGroundBeforeAutoRevive() const
{
    // Only -1 means unset; an override of 0 is returned as it is.
    if (overrideTimeToSleepOnGroundBeforeAutoRevive != -1) return overrideTimeToSleepOnGroundBeforeAutoRevive;
    return main_::get_MetaGameConfig()->gameplayConfig.get_strict()->defaultTimeToSleepOnGroundBeforeAutoRevive;
}

bool CharacterData::NormalWeaponInteractions() const
{
    // Tests the path text alone, so the pickup is not resolved here.
    return !overrideNotNormalWeaponsInterractions && canPickupWeapons &&
           utils::is_null_or_whitespace(pickupReplaceWeapon.Path().view_or_empty());
}

// The hit record's half depth, from the record or the tuning defaults.
#include "schema/character_data.h"

#include "schema/gameplay_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace {
const GameplayConfigData& tuning() { return *main_::get_MetaGameConfig()->gameplayConfig.get_strict(); }
}  // namespace

Fix CharacterData::Hit::HitBoxHalfDepth() const
{
    // Zero counts as an override; the initial -1 selects the tuning default.
    return overrideHitBoxHalfDepth >= Fix() ? overrideHitBoxHalfDepth : tuning().defaultHitBoxHalfDepth;
}

Fix CharacterData::Hit::get_hit_box_half_depth_for_character(int32_t sourcePlayerId) const
{
    if (overrideHitBoxHalfDepth >= Fix()) return overrideHitBoxHalfDepth;
    // Reached only without an override, which wins for players too. Source -1 takes the general
    // default; any other id, 0 included, takes the players' one.
    return sourcePlayerId == -1 ? tuning().defaultHitBoxHalfDepth : tuning().defaultHitBoxHalfDepthForPlayers;
}

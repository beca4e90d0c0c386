#pragma once
// PlayerState_s: what the game remembers about one player across levels and
// between the game and the meta-game (character and palette, alternative
// moves, continues, life, fury, stars, score, carried weapons, survival
// bonuses and ally, control options). The meta-game state holds four, the
// running game one per playing slot. Pure data: online messages, replays and
// dumps carry it, so it lives below the program.
//
// A default record has no character (innerPlayableIndex 0) and every other
// member zero, false or unset; an element read from the wire starts there.

#include "core/array.h"
#include "core/fix.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/pickup_data.h"

#include <cstdint>

enum class AlternateMoveEnum : int32_t;

struct PlayerState_s {
    int32_t innerPlayableIndex = 0;  // index + 1 of the playable character; 0: the slot does not play
    int32_t playablePalette = 0;
    bool alternativeBlitz = false;
    bool alternativeNeutralSpecial = false;
    bool alternativeForwardSpecial = false;
    bool alternativeAirSpecial = false;
    bool alternativeStarMove = false;
    int32_t continues = 0;
    Fix life;
    Fix bankedLife;
    Fix fury;  // a fraction of the maximum fury
    int32_t starCount = 0;
    int32_t score = 0;
    Fix comboDamages;
    AssetRef_s<PickupData> weaponInHandRef;
    Fix weaponInHandLife;
    bool didTakeDamage = false;
    Array<int32_t> bonusIdArray;  // indexes into the survival configuration's bonuses
    int32_t allyId = 0;
    AssetRef_s<PickupData> allyWeaponInHandRef;
    Fix allyWeaponInHandLife;
    bool ctrlOptionLegacyMode = false;
    bool ctrlOptionBackAttackWithBackX = false;
    bool ctrlOptionBackAttackWithJumpX = false;
    bool ctrlOptionStarMoveWithPickupSpecial = false;
    bool ctrlOptionStarMoveButtonActive = false;

    int32_t PlayableIndex() const { return innerPlayableIndex - 1; }
    void set_PlayableIndex(int32_t value) { innerPlayableIndex = value + 1; }
    bool IsPlaying() const { return innerPlayableIndex > 0; }
    // Whether the player chose the alternate version of that move; false for
    // none and out-of-range values.
    bool is_alternate_move_selected(AlternateMoveEnum move) const;
    void unassign() { innerPlayableIndex = 0; }

    // Every member equal: references by path (a missing path equals an
    // empty one), the bonus array element by element (missing equals
    // missing only). Allocates nothing.
    bool is_equal_to(const PlayerState_s& other) const;
};

KEX_STRUCT(PlayerState_s,
    KEX_FIELD(2, continues),
    KEX_FIELD(3, life),
    KEX_FIELD(4, bankedLife),
    KEX_FIELD(5, fury),
    KEX_FIELD(6, score),
    KEX_FIELD(8, ctrlOptionLegacyMode),
    KEX_FIELD(10, ctrlOptionBackAttackWithBackX),
    KEX_FIELD(11, starCount),
    KEX_FIELD(12, weaponInHandRef),
    KEX_FIELD(13, weaponInHandLife),
    KEX_FIELD(14, didTakeDamage),
    KEX_FIELD(15, ctrlOptionBackAttackWithJumpX),
    KEX_FIELD(16, ctrlOptionStarMoveWithPickupSpecial),
    KEX_FIELD(17, ctrlOptionStarMoveButtonActive),
    KEX_FIELD(20, comboDamages),
    KEX_FIELD(23, innerPlayableIndex),
    KEX_FIELD(24, playablePalette),
    KEX_FIELD(25, bonusIdArray),
    KEX_FIELD(26, alternativeBlitz),
    KEX_FIELD(27, alternativeNeutralSpecial),
    KEX_FIELD(28, alternativeForwardSpecial),
    KEX_FIELD(29, alternativeAirSpecial),
    KEX_FIELD(30, alternativeStarMove),
    KEX_FIELD(31, allyId),
    KEX_FIELD(32, allyWeaponInHandRef),
    KEX_FIELD(33, allyWeaponInHandLife))

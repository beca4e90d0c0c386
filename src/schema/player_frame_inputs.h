#pragma once
// com_to_meta_game+PlayerFrameInputs_s: one player's input for one simulated
// frame, exactly two bytes. The online layer exchanges it, replays store it
// and the simulation steps with it; the all-zero record means no input.
//
// Byte 0 is the stick direction, 256 steps around the circle with 128 to the
// right, 192 up, 64 down and 0 left; it means something only while
// StickPushed is set. Byte 1 holds the eight button flags below. Each byte is
// persisted as a varint of 0 to 255; reading a larger value fails.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/record.h"

#include <cstdint>

namespace com_to_meta_game {

struct PlayerFrameInputs_s {
    static constexpr uint8_t jumpBit = 1;
    static constexpr uint8_t attackXBit = 2;
    static constexpr uint8_t attackYBit = 4;
    static constexpr uint8_t pickupThrowBit = 8;
    static constexpr uint8_t backAttackBit = 16;
    static constexpr uint8_t stickPushedBit = 32;  // the stick is off centre
    static constexpr uint8_t stickButtBit = 64;    // the stick is deflected beyond 0.95
    static constexpr uint8_t starMoveBit = 128;

    uint8_t encodedStickAngle = 0;
    uint8_t encodedButtons = 0;

    // (byte - 128) x 180 / 128 degrees, exact in fixed point: 0 is right,
    // 90 up, -90 down, -180 left.
    Fix StickAngleDegrees() const { return Fix((static_cast<int32_t>(encodedStickAngle) - 128) * 92160); }
    // The unit vector of StickAngleDegrees while StickPushed is set, else
    // zero: the angle byte of a centred stick means nothing.
    FixVec2 StickDirection() const
    {
        return StickPushed() ? FixVec2::new_direction_degrees(StickAngleDegrees()) : FixVec2();
    }

    bool Jump() const { return has(jumpBit); }
    bool AttackX() const { return has(attackXBit); }
    bool AttackY() const { return has(attackYBit); }
    bool PickupThrow() const { return has(pickupThrowBit); }
    bool BackAttack() const { return has(backAttackBit); }
    bool StickPushed() const { return has(stickPushedBit); }
    bool StickButt() const { return has(stickButtBit); }
    bool StarMove() const { return has(starMoveBit); }

    void set(uint8_t bit) { encodedButtons = static_cast<uint8_t>(encodedButtons | bit); }
    bool has(uint8_t bit) const { return (encodedButtons & bit) != 0; }
    void clear() { encodedStickAngle = encodedButtons = 0; }

    friend bool operator==(const PlayerFrameInputs_s&, const PlayerFrameInputs_s&) = default;
};
static_assert(sizeof(PlayerFrameInputs_s) == 2);

}  // namespace com_to_meta_game

KEX_STRUCT(com_to_meta_game::PlayerFrameInputs_s,
    KEX_FIELD(1, encodedStickAngle),
    KEX_FIELD(2, encodedButtons),
    KEX_PROTO_ROOT)

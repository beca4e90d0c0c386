/*
 * Packs one controller's stick and six gameplay actions into the per-frame record, reducing the
 * stick's direction to one byte.
 */
#include "platform/input.h"

#include <cmath>

namespace input {

uint8_t encode_stick_angle(float x, float y)
{
    // Maps the angle from -pi..pi to 0..256. Straight left can reach 256, which the mask below
    // wraps to 0.
    const float turn = (std::atan2(y, x) + 3.1415927f) / 6.2831855f * 256.0f;
    return static_cast<uint8_t>(static_cast<int32_t>(turn) & 0xFF);
}

void get_current_gameplay_inputs(int32_t controller, com_to_meta_game::PlayerFrameInputs_s& record)
{
    using Inputs = com_to_meta_game::PlayerFrameInputs_s;
    const Vec2 stick = get_gameplay_stick(controller);
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // A stick of length 0.97 sets both stick bits, one of length 0.5 only the pushed bit.
    if (length > 0.95f) record.set(Inputs::stickButtBit);
    // At rest the angle byte keeps the caller's value, and the division by zero is avoided.
    if (length > 0.0f) {
        record.set(Inputs::stickPushedBit);
        record.encodedStickAngle = encode_stick_angle(stick.x / length, stick.y / length);
    }
    struct Binding {
        ActionEnum action;
        uint8_t bit;
    };
    static constexpr Binding bindings[] = {
        {ActionEnum::jump, Inputs::jumpBit},           {ActionEnum::attack, Inputs::attackXBit},
        {ActionEnum::specialAttack, Inputs::attackYBit}, {ActionEnum::pickupThrow, Inputs::pickupThrowBit},
        {ActionEnum::backAttack, Inputs::backAttackBit}, {ActionEnum::starMove, Inputs::starMoveBit},
    };
    for (const Binding& binding : bindings)
        if (is_pressed(controller, binding.action)) record.set(binding.bit);
}

}  // namespace input

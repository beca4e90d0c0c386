/*
 * Builds the default settings record, installs it as program::config and answers queries on it.
 * The control option getters all go through control_option, which picks the pad or keyboard record
 * and lets a small lambda read one flag. The two GetHashCode methods condense bindings into an
 * int32_t by wrapping sums over option_bits. init must run before any static query, since these
 * dereference program::config unchecked.
 */
#include "schema/configuration.h"

#include "core/exceptions.h"
#include "core/wrapping.h"
#include "persistence/reflection.h"
#include "framework/language_codes.h"

#include <typeinfo>

namespace program {
std::shared_ptr<Configuration> config;
}  // namespace program

namespace {

int32_t flag(bool value, int32_t weight)
{
    return value ? weight : 0;
}

// A template because the pad and keyboard records share member names but no base class. The
// options fill bits 0 to 4: the defaults give 2 + 4 + 8 = 14.
template <class Bindings>
int32_t option_bits(const Bindings& b)
{
    return flag(b.ctrlOptionLegacyMode, 1) + flag(b.ctrlOptionBackAttackWithBackX, 2) +
           flag(b.ctrlOptionBackAttackWithJumpX, 4) + flag(b.ctrlOptionStarMoveWithPickupSpecial, 8) +
           flag(b.ctrlOptionStarMoveButtonActive, 16);
}

// value x weight, wrapping like every part of the stamp.
template <class E>
int32_t weighted(E value, int32_t weight)
{
    // A value of 8 times 1 << 28 is already 2^31, one past int32_t, where a plain signed product
    // would be undefined.
    return wrapping_mul(static_cast<int32_t>(value), weight);
}

// The bindings of a controller: a pad's own record for 0 to 3, the
// keyboard's above.
template <class Read>
bool control_option(int32_t controllerIndex, Read read)
{
    // Must come first: a negative index would pass the test for the keyboard and reach the pad
    // array.
    if (controllerIndex < 0) throw IndexOutOfRangeException();
    const Configuration& config = *program::config;
    if (controllerIndex > 3) return read(*config.keyboardConfig);
    return read(*config.gamePadConfigArray[controllerIndex]);
}

}  // namespace

Configuration::Configuration() : currentLanguage(platform::get_default_language())
{
    // The array starts with null slots, and control_option dereferences them, so each gets a
    // record here.
    gamePadConfigArray = Array<std::shared_ptr<GamePadConfig>>(4);
    for (int32_t i = 0; i < 4; ++i) gamePadConfigArray[i] = std::make_shared<GamePadConfig>();
}

int32_t Configuration::GamePadConfig::GetHashCode() const
{
    int32_t stamp = option_bits(*this);
    // Rumble is added unshifted: with the default options, 14 + 100 = 114.
    for (int32_t part : {weighted(jump, 1 << 8), weighted(attack, 1 << 12), weighted(specialAttack, 1 << 16),
                         weighted(pickupThrow, 1 << 20), weighted(backAttack, 1 << 24), weighted(starMove, 1 << 28),
                         rumbleAmount})
        stamp = wrapping_add(stamp, part);
    return stamp;
}

int32_t Configuration::KeyboardConfig::GetHashCode() const
{
    int32_t stamp = option_bits(*this);
    for (int32_t part : {weighted(jump, 1 << 4), weighted(attack, 1 << 8), weighted(specialAttack, 1 << 12),
                         weighted(pickupThrow, 1 << 16), weighted(backAttack, 1 << 20), weighted(starMove, 1 << 24)})
        stamp = wrapping_add(stamp, part);
    return stamp;
}

Fix Configuration::TrainingConfig::EnemyLifeMultiplier() const
{
    // Gives 1.0 instead of 2.5, as from 250 InvincibleEnemies applies.
    if (enemyLifeMultiplier >= 250) return 1;
    // Rounds value / 100 to the nearest 1/65536: twice the fraction, plus
    // one, halved.
    const int32_t doubled = wrapping_div(wrapping_mul(enemyLifeMultiplier, 131072), 100);
    // For 50: 6553600 / 100 = 65536, plus one, halved is 32768, or 0.5. For 33: 43253 becomes
    // 21627, where the exact value is 21626.88.
    return Fix(wrapping_add(doubled, 1) >> 1);
}

bool Configuration::TrainingConfig::is_equal_to(const std::shared_ptr<TrainingConfig>& other) const
{
    // The null test precedes typeid, which dereferences other.
    if (!other || typeid(*other) != typeid(*this)) return false;
    // A handle on this record that owns nothing: the walk only reads it.
    const std::shared_ptr<TrainingConfig> self(std::shared_ptr<void>(), const_cast<TrainingConfig*>(this));
    return reflection::deep_equals(self, other);
}

void Configuration::init()
{
    // Replaces the whole record, so pointers taken from the earlier one no longer see the current
    // settings.
    program::config = std::make_shared<Configuration>();
}

bool Configuration::get_control_option_legacy_mode(int32_t controllerIndex)
{
    return control_option(controllerIndex, [](const auto& b) { return b.ctrlOptionLegacyMode; });
}

bool Configuration::get_control_option_back_attack_with_back_x(int32_t controllerIndex)
{
    return control_option(controllerIndex, [](const auto& b) { return b.ctrlOptionBackAttackWithBackX; });
}

bool Configuration::get_control_option_back_attack_with_jump_x(int32_t controllerIndex)
{
    return control_option(controllerIndex, [](const auto& b) { return b.ctrlOptionBackAttackWithJumpX; });
}

bool Configuration::get_control_option_star_move_with_pickup_special(int32_t controllerIndex)
{
    return control_option(controllerIndex, [](const auto& b) { return b.ctrlOptionStarMoveWithPickupSpecial; });
}

bool Configuration::get_control_option_star_move_button_active(int32_t controllerIndex)
{
    return control_option(controllerIndex, [](const auto& b) { return b.ctrlOptionStarMoveButtonActive; });
}

bool Configuration::JapaneseStyleMenuButtons()
{
    switch (program::config->gamePadDisplayType) {
    case GamePadDisplayTypeEnum::Switch: return true;
    // Read on each call, so a language change shows at the next query.
    case GamePadDisplayTypeEnum::Playstation4: return program::config->currentLanguage == "ja";
    default: return false;
    }
}

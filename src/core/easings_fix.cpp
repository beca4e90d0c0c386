/*
 * Evaluates an easing curve in fixed point for a progress value t, covering the constant, linear,
 * quadratic and smooth kinds. Any other kind is reported in a warning that names it, and then gets
 * the linear result.
 */
#include "core/easings.h"

#include "core/number_text.h"
#include "core/utils_log.h"

#include <iterator>
#include <string>

namespace easings {
namespace {

std::string kind_name(CurveKeyTypeEnum kind)
{
    // Indexed by value: the names the enumeration declares.
    static const char* const names[] = {
        "once", "hold", "linear", "easeIn",
        "easeOut", "smooth", "quadraticEaseInOut", "cubicEaseIn",
        "cubicEaseOut", "cubicEaseInOut", "quarticEaseIn", "quarticEaseOut",
        "quarticEaseInOut", "quinticEaseIn", "quinticEaseOut", "quinticEaseInOut",
        "sineEaseIn", "sineEaseOut", "sineEaseInOut", "circularEaseIn",
        "circularEaseOut", "circularEaseInOut", "exponentialEaseIn", "exponentialEaseOut",
        "exponentialEaseInOut", "elasticEaseIn", "elasticEaseOut", "elasticEaseInOut",
        "backEaseIn", "backEaseOut", "backEaseInOut", "bounceEaseIn",
        "bounceEaseOut", "bounceEaseInOut", "count",
    };
    const auto value = static_cast<int32_t>(kind);
    // A value outside the table is shown as its number, so the warning stays readable for it too.
    if (value >= 0 && value < static_cast<int32_t>(std::size(names))) return names[value];
    return utils::to_string(value);
}

}  // namespace

Fix interpolate(Fix t, CurveKeyTypeEnum kind)
{
    using K = CurveKeyTypeEnum;
    switch (kind) {
    case K::once:
    case K::hold: return Fix::Zero;
    case K::linear: return t;
    case K::easeIn: return t * t;
    case K::easeOut: return Fix::One - (Fix::One - t) * (Fix::One - t);
    case K::smooth: {
        const Fix squared = t * t;
        const Fix doubled = Fix::from_int(2) * t;
        // 3t^2 - 2t^3 in factored form: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        return squared * (Fix::from_int(3) - doubled);
    }
    default: break;
    }
    utils::log_write_line("Easings", "Asking for unsupported interpolation type: " + kind_name(kind),
                          utils::LogImportanceEnum::warning);
    // The fallback still runs from 0 to 1, whereas the float overload ends at 0 for a kind it does
    // not handle.
    return t;
}

}  // namespace easings

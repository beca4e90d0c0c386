#pragma once
// math: the scalar float and integer helpers of presentation and the shell
// (0-to-1 cursors, damping, powers, rounding, min/max with defined NaN
// behaviour) and the float constants. The fixed-point helpers of the same
// namespace live with Fix; the vector forms in utils_math_vectors.h.
//
// Float arithmetic is single precision; sqrt, floor, ceiling, trigonometry,
// logarithms and powers are evaluated in double on the widened argument and
// rounded back to float. Float-to-int conversions truncate toward zero; NaN
// or a value outside the Int32 range gives -2147483648.
//
// Undefined (caller's limits): sign of NaN, abs / integer log10 of the most
// negative integer. Integer division by zero, and 0 raised to a negative
// integer power, raise DivideByZeroException; dividing the most negative
// Int32 by -1 raises OverflowException.
//
// Stateless and allocation-free; any thread.

#include <bit>
#include <cstdint>

namespace math {

inline constexpr float pi = 3.1415927f;
inline constexpr float two_pi = 6.2831855f;
inline constexpr float half_pi = 1.5707964f;
inline constexpr float quarter_pi = 0.7853982f;
inline constexpr float eighth_pi = 0.3926991f;
inline constexpr float angle_down = -1.5707964f;
inline constexpr float angle_up = 1.5707964f;
inline constexpr float angle_right = 0.0f;
inline constexpr float angle_left = 3.1415927f;
inline constexpr float one_sixtieth = 0.016666668f;
inline constexpr float cos45 = 0.70710677f;
inline constexpr float sin45 = 0.70710677f;
inline constexpr float deg_to_rad_factor = 0.017453292f;
inline constexpr float rad_to_deg_factor = 57.295776f;  // 180 / pi as a float division

float sign(float value);
int32_t sign(int32_t value);
// Inline, as the per-particle and per-vertex code asks them in its loops.
inline float abs(float value) { return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & 0x7FFFFFFFu); }
int32_t abs(int32_t value);
int64_t abs(int64_t value);
// |a - b| without wrapping.
uint32_t distance(uint32_t a, uint32_t b);

float sqrt(float value);
float floor(float value);
float ceiling(float value);
float sin(float radians);
float cos(float radians);
float log10(float value);
int32_t floor_to_int(float value);
int32_t ceiling_to_int(float value);
// Halves go toward +infinity: 2.5 -> 3, -2.5 -> -2.
int32_t closest_int(float value);

// Truncating division (not the floor for negative quotients: (-3, 2) -> -1).
int32_t divide_floor(int32_t a, int32_t b);
// Truncating division plus 1 when there is a remainder ((-3, 2) -> 0).
int32_t divide_ceiling(int32_t a, int32_t b);

// The angle of the vector (x, y): x first, unlike the C library.
float atan2(float x, float y);
float deg_to_rad(float degrees);
float rad_to_deg(float radians);
// a + b, limited to 65535.
uint16_t add_no_overflow(uint16_t a, uint16_t b);

// a + t * (b - a); t is not clamped.
float lerp(float a, float b, float t);
// Not implemented (nothing uses them): NotImplementedException.
float lerp_angle(float a, float b, float t);
bool approximately(float a, float b);

// The fraction a / (a + b) of the way from current to target.
float damping(float current, float target, float a, float b);
// damping, moving at most a * k.
float damping(float current, float target, float a, float b, float k);
// A move of step toward target, landing on it when closer than step.
float linear_damping(float current, float target, float step);

// lo if lo > v, else hi if v > hi, else v (NaN stays NaN).
inline float clamp(float value, float lo, float hi)
{
    if (lo > value) return lo;
    if (value > hi) return hi;
    return value;
}
int32_t clamp(int32_t value, int32_t lo, int32_t hi);
// 0 if a == b or v < a, 1 if v > b, else (v - a) / (b - a).
float clamp_and_get_cursor(float value, float a, float b);
// (v - a) / (b - a), not clamped; 0 if a == b.
float get_cursor(float value, float a, float b);

// Integer powers wrap; a negative exponent gives 1 / a^-n in integer division.
int32_t pow(int32_t a, int32_t n);
int64_t pow(int64_t a, int32_t n);
// b == 0 gives 1, b < 0 gives 1 / a^-b, else a^b (double, rounded).
float pow(float a, float b);
// The power keeping the sign of a.
float pow_signed(float a, float b);
// Number of decimal digits minus one (0 for 0).
int32_t log10(uint32_t value);
int32_t log10(int32_t value);

// min(a, b) is b if a > b else a; max(a, b) is a if a > b else b. Longer forms
// fold left to right, so NaN results depend on the position (min(NaN, 1) is NaN,
// min(1, NaN) is 1).
float min(float a, float b);
float min(float a, float b, float c);
float min(float a, float b, float c, float d);
float max(float a, float b);
float max(float a, float b, float c);
float max(float a, float b, float c, float d);
int32_t min(int32_t a, int32_t b);
int32_t max(int32_t a, int32_t b);
uint32_t min(uint32_t a, uint32_t b);
uint32_t max(uint32_t a, uint32_t b);
int32_t min(int32_t a, int32_t b, int32_t c);
int32_t max(int32_t a, int32_t b, int32_t c);
int32_t max(int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace math

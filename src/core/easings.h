#pragma once
// easings: turns a linear progress t (0 at the start of a segment, 1 at its
// end) into an eased progress chosen by a CurveKeyTypeEnum.
//
// Float form (presentation): single precision, sin/cos/sqrt/powers of two in
// double on the widened argument and rounded back to float; t is not clamped.
// Unknown kinds (and count) give 0.
// Fixed-point form (simulation, deterministic): Fix arithmetic only, and only
// the kinds once..smooth; any other kind logs a warning under "Easings" and
// returns t unchanged.
//
// Stateless, allocation-free except the warning line; any thread.

#include "core/fix.h"

#include <cstdint>

enum class CurveKeyTypeEnum : int32_t {
    once = 0,
    hold = 1,
    linear = 2,
    easeIn = 3,
    easeOut = 4,
    smooth = 5,
    quadraticEaseInOut = 6,
    cubicEaseIn = 7,
    cubicEaseOut = 8,
    cubicEaseInOut = 9,
    quarticEaseIn = 10,
    quarticEaseOut = 11,
    quarticEaseInOut = 12,
    quinticEaseIn = 13,
    quinticEaseOut = 14,
    quinticEaseInOut = 15,
    sineEaseIn = 16,
    sineEaseOut = 17,
    sineEaseInOut = 18,
    circularEaseIn = 19,
    circularEaseOut = 20,
    circularEaseInOut = 21,
    exponentialEaseIn = 22,
    exponentialEaseOut = 23,
    exponentialEaseInOut = 24,
    elasticEaseIn = 25,
    elasticEaseOut = 26,
    elasticEaseInOut = 27,
    backEaseIn = 28,
    backEaseOut = 29,
    backEaseInOut = 30,
    bounceEaseIn = 31,
    bounceEaseOut = 32,
    bounceEaseInOut = 33,
    count = 34,  // number of kinds, not a kind
};
// Persisted by value; count is a declared value too.
KEX_ENUM(CurveKeyTypeEnum, once, hold, linear, easeIn, easeOut, smooth, quadraticEaseInOut, cubicEaseIn, cubicEaseOut,
         cubicEaseInOut, quarticEaseIn, quarticEaseOut, quarticEaseInOut, quinticEaseIn, quinticEaseOut, quinticEaseInOut,
         sineEaseIn, sineEaseOut, sineEaseInOut, circularEaseIn, circularEaseOut, circularEaseInOut, exponentialEaseIn,
         exponentialEaseOut, exponentialEaseInOut, elasticEaseIn, elasticEaseOut, elasticEaseInOut, backEaseIn, backEaseOut,
         backEaseInOut, bounceEaseIn, bounceEaseOut, bounceEaseInOut, count)

namespace easings {

float interpolate(float t, CurveKeyTypeEnum kind);
Fix interpolate(Fix t, CurveKeyTypeEnum kind);

float linear(float t);
float ease_in(float t);
float ease_out(float t);
float smooth(float t);
// Not reachable through a kind: easeIn / easeOut are the quadratic curves.
float quadratic_ease_in(float t);
float quadratic_ease_out(float t);
float quadratic_ease_in_out(float t);
float cubic_ease_in(float t);
float cubic_ease_out(float t);
float cubic_ease_in_out(float t);
float quartic_ease_in(float t);
float quartic_ease_out(float t);
float quartic_ease_in_out(float t);
float quintic_ease_in(float t);
float quintic_ease_out(float t);
float quintic_ease_in_out(float t);
float sine_ease_in(float t);
float sine_ease_out(float t);
float sine_ease_in_out(float t);
float circular_ease_in(float t);
float circular_ease_out(float t);
float circular_ease_in_out(float t);
float exponential_ease_in(float t);
float exponential_ease_out(float t);
float exponential_ease_in_out(float t);
float elastic_ease_in(float t);
float elastic_ease_out(float t);
float elastic_ease_in_out(float t);
float back_ease_in(float t);
float back_ease_out(float t);
float back_ease_in_out(float t);
float bounce_ease_in(float t);
float bounce_ease_out(float t);
float bounce_ease_in_out(float t);

}  // namespace easings

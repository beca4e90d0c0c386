/*
 * Takes the longer of two optional parts' durations, starting from 0 when the sprite effect is
 * absent.
 */
#include "schema/feedback_data.h"

#include <algorithm>

float FeedbackData::Duration() const
{
    float result = spriteEffectData ? std::max(spriteEffectData->duration, 0.0f) : 0.0f;
    // An effect of -1 and an emitter of 0.5 give 0, then 0.5.
    if (particleEmitter) result = std::max(result, particleEmitter->emitter.duration);
    return result;
}

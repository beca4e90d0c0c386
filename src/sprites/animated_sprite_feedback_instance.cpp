/*
 * Resolves a feedback to the sprite effect of the instance's side, from which the run length and
 * the pause between runs follow, with fallbacks when either is absent.
 */
#include "persistence/asset_ref_report.h"
#include "sprites/animated_sprite.h"

#include <algorithm>

std::shared_ptr<AnimatedSpriteEffectData> AnimatedSprite::FeedbackInstance_s::Effect()
{
    const std::shared_ptr<FeedbackData> feedback = asset_ref_report::get_or_report(dataRef);
    if (!feedback) return nullptr;
    return isSource ? feedback->spriteEffectData : feedback->receiverSpriteEffectData;
}

float AnimatedSprite::FeedbackInstance_s::Duration()
{
    const std::shared_ptr<AnimatedSpriteEffectData> effect = Effect();
    float duration = effect ? std::max(effect->duration, 0.0f) : 0.0f;
    const std::shared_ptr<FeedbackData> feedback = asset_ref_report::get_or_report(dataRef);
    // The emitter can only lengthen the run: an effect of 0.5 s with a 2 s emitter gives 2.
    if (feedback && feedback->particleEmitter) duration = std::max(duration, feedback->particleEmitter->emitter.duration);
    return duration;
}

float AnimatedSprite::FeedbackInstance_s::PauseBeforeLoop()
{
    const std::shared_ptr<AnimatedSpriteEffectData> effect = Effect();
    // Without an effect the pause is negative, the value for playing once, not 0.
    return effect ? effect->pauseBeforeLoop : -1.0f;
}

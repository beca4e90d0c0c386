#pragma once
// Feedbacks a character shows: kept ones (bound to a condition, looping on
// the sprite while it holds: simulated state, copied with the sprite) and
// one-shot ones, played through the feedback players the program installs
// (without a view only their gameplay side applies, so a quiet copy stays
// equal to the live game).

#include "gameplay/feedback_links.h"
#include "gameplay/physical_object_base.h"
#include "schema/feedback_data.h"

namespace kept_feedbacks {

// Adds the feedback to the sprite while `on` (once), removes it otherwise.
inline void keep_while(AnimatedSprite& sprite, AssetRef_s<FeedbackData>& feedback, bool on)
{
    if (feedback.IsNull()) return;
    if (!on) sprite.remove_feedback(feedback);
    else sprite.add_feedback_unique(feedback, false);
}

// Plays a feedback once on the object.
inline void play_once(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase& object)
{
    if (!feedback.IsNull()) feedback_links::get().playOnPhysicalObject(feedback, &object, 1.0f);
}

}  // namespace kept_feedbacks

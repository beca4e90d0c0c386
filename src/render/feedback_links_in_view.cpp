/*
 * Builds the table of calls through which the simulation plays feedbacks, filling in fixed
 * arguments where a player takes more than the table passes.
 */
#include "render/feedback_links_in_view.h"

#include "render/feedback_players.h"

FeedbackLinks render_feedback_links()
{
    FeedbackLinks links;
    // With no override, the feedback's own sound is chosen.
    links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float intensity) {
        feedback_data::play_on_physical_object(feedback, object, intensity, String());
    };
    links.playOnPhysicalObjectWithSound = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object,
                                             float intensity, const String& soundOverride) {
        feedback_data::play_on_physical_object(feedback, object, intensity, soundOverride);
    };
    links.playGlobally = feedback_data::play_globally;
    // With no owner, the sound is not tied to an object and no player's pad rumbles.
    links.playOnAnimatedSprite = [](AssetRef_s<FeedbackData>& feedback, AnimatedSprite* sprite, float intensity) {
        feedback_data::play_on_animated_sprite(feedback, sprite, intensity, nullptr, String());
    };
    // The player ignores the 1.0f; true marks the particles as on the gameplay plane.
    links.playAtPosition = [](AssetRef_s<FeedbackData>& feedback, Vec3 position, float direction) {
        feedback_data::play_at_position(feedback, position, direction, 1.0f, true);
    };
    links.playForHit = feedback_data::play_for_hit;
    return links;
}

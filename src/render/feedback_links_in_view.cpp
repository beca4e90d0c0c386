#include "render/feedback_links_in_view.h"

#include "render/feedback_players.h"

FeedbackLinks render_feedback_links()
{
    FeedbackLinks links;
    links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float intensity) {
        feedback_data::play_on_physical_object(feedback, object, intensity, String());
    };
    links.playGlobally = feedback_data::play_globally;
    return links;
}

/*
 * Holds the one program-wide set of players, which install replaces whole.
 */
#include "gameplay/feedback_links.h"

namespace feedback_links {

namespace {
FeedbackLinks installed;
}

const FeedbackLinks& get() { return installed; }
void install(const FeedbackLinks& links) { installed = links; }

}  // namespace feedback_links

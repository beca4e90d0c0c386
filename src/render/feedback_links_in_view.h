#pragma once
// The feedback players as the simulation reaches them: what the program
// installs at start-up (feedback_links::install).

#include "gameplay/feedback_links.h"

FeedbackLinks render_feedback_links();

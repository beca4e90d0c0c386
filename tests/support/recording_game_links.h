#pragma once
// RecordingGameLinks: for one simulation test, a view that counts as
// installed and writes what the score and combo rules tell it, the program's
// achievement grants and the feedbacks played, each as one text line
// ("score 0 +2 pickup hint -1", "combo break", "combo bonus 16 Great
// ComboGreat", "achievement combo_a", "feedback <path>"). The default
// tables come back afterwards. One test at a time (the lines are static).

#include "gameplay/feedback_links.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_view_links.h"

#include <string>
#include <vector>

class RecordingGameLinks {
public:
    RecordingGameLinks()
    {
        lines().clear();
        GameViewLinks view;
        view.viewInstalled = [] { return true; };
        view.onScoreIncreased = [](int32_t player, int32_t amount, ScoreIncreaseReasonEnum reason, int32_t hint) {
            static const char* const names[] = {"hitEnemy", "comboBonus", "pickup"};
            lines().push_back("score " + std::to_string(player) + " +" + std::to_string(amount) + " " +
                              names[static_cast<int32_t>(reason)] + " hint " + std::to_string(hint));
        };
        view.onComboBreak = [] { lines().push_back("combo break"); };
        view.onComboTotalBonus = [](int32_t bonus, const String& label, std::string_view audio) {
            lines().push_back("combo bonus " + std::to_string(bonus) + " " + (label.is_null() ? "-" : label.str()) + " " +
                              std::string(audio));
        };
        game_view_links::install(view);
        game_program_links::install(
            GameProgramLinks{[](const std::string& name) { lines().push_back("achievement " + name); },
                             [](const std::string& name, int32_t player) {
                                 lines().push_back("achievement " + name + " for " + std::to_string(player));
                             }});
        FeedbackLinks feedbacks;
        feedbacks.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase*, float) {
            lines().push_back("feedback " + feedback.Path().str());
        };
        feedbacks.playOnPhysicalObjectWithSound = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase*, float,
                                                     const String&) {
            lines().push_back("feedback " + feedback.Path().str());
        };
        feedbacks.playGlobally = [](AssetRef_s<FeedbackData>& feedback, float) {
            lines().push_back("global feedback " + feedback.Path().str());
        };
        feedback_links::install(feedbacks);
    }
    ~RecordingGameLinks()
    {
        game_view_links::install(GameViewLinks{});
        game_program_links::install(GameProgramLinks{});
        feedback_links::install(FeedbackLinks{});
    }
    RecordingGameLinks(const RecordingGameLinks&) = delete;
    RecordingGameLinks& operator=(const RecordingGameLinks&) = delete;

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }
};

#pragma once
// ViewLinks: what the gameplay view reads of the program above it (the pause
// stack, the online session's recorded frames, the training mode, the first
// player's control options). The program installs its links at start-up
// (install_view_links); until then, and in tests that install none, the base
// class answers as an offline game that is not paused.
//
// Main thread only.

#include <cstdint>
#include <memory>

class ViewLinks {
public:
    virtual ~ViewLinks() = default;

    // The pause screen stack holds no screen.
    virtual bool pause_stack_empty() const { return true; }
    // The pause stack's top screen wants the menu blur behind it.
    virtual bool pause_blur_wanted() const { return false; }

    // The session is online (host or client) and a replay is being recorded.
    virtual bool has_online_frames() const { return false; }
    virtual int32_t online_frame_count() const { return 0; }
    virtual int32_t online_frame_ping_ms(int32_t /*frame*/) const { return 0; }

    // The current game mode is training and its lesson is over.
    virtual bool training_lesson_over() const { return false; }
    virtual bool is_training() const { return false; }

    // Control options of the first player's controller.
    virtual bool player1_legacy_controls() const { return false; }
    virtual bool player1_star_move_with_pickup_special() const { return false; }
};

ViewLinks& view_links();
void install_view_links(std::unique_ptr<ViewLinks> links);

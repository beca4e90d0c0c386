/*
 * Serves state changes from a fixed table of slots per kind. Taking a state empties its slot,
 * giving one back fills the first empty slot and stamps it with the frame, and filling creates
 * states for the slots still empty. A returned state that finds no empty slot is simply let go.
 */
#include "gameplay/characters/spare_states.h"

#include "gameplay/game.h"
#include "gameplay/game_state.h"

namespace {

// The frame now, or -2 without a game (then no left state is handed out).
int32_t current_frame() { return game::state ? game::state->get_FramesElapsed() : -2; }

}  // namespace

void SpareStates::fill()
{
    for (int32_t kind = 0; kind < CharacterStateKindCount; ++kind)
        for (Spare& spare : _spares[static_cast<size_t>(kind)]) {
            if (spare.state) continue;
            spare.state = CharacterState::create(static_cast<CharacterStateKind>(kind));
            spare.leftInFrame = -1;
        }
}

std::shared_ptr<CharacterState> SpareStates::take(CharacterStateKind kind)
{
    if (kind == CharacterStateKind::none) return nullptr;
    const int32_t frame = current_frame();
    if (frame != -2)
        for (Spare& spare : _spares[static_cast<size_t>(kind)]) {
            // A use count of 1 means the slot is the only owner. A state left in frame 50 is
            // refused during frame 50 and available from 51.
            if (!spare.state || spare.state.use_count() != 1 || (spare.leftInFrame != -1 && spare.leftInFrame >= frame))
                continue;
            std::shared_ptr<CharacterState> state = std::move(spare.state);
            CharacterState::reset_to_defaults(*state);
            return state;
        }
    return CharacterState::create(kind);
}

void SpareStates::give_back(std::shared_ptr<CharacterState> left)
{
    if (!left || left->kind() == CharacterStateKind::none) return;
    for (Spare& spare : _spares[static_cast<size_t>(left->kind())])
        if (!spare.state) {
            spare.state = std::move(left);
            spare.leftInFrame = current_frame();
            return;
        }
}

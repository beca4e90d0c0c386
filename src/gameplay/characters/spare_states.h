#pragma once
// SpareStates: a few state objects of each kind kept by a character, so that
// a change of state reuses an object instead of making one: a steady game
// makes no state objects once its characters are made. A state the
// character leaves goes back among its kind's spares while there is room; a
// spare is handed out again only once nobody else holds it and not in the
// frame it was left in (the left state's own code may still be running below
// the change), reset to its kind's declared defaults, so a reused state is
// exactly a fresh one. A character made spares enough for `perKind` changes
// into one kind in one frame (hits from several sides at once), also into
// the kind of the state it is in, which is one of that kind's objects.
//
// Part of the character but never stored, compared or copied: a deep copy
// starts without spares and gathers the states it leaves. On the thread
// stepping the character's game.

#include "gameplay/characters/character_state.h"

#include <array>
#include <cstdint>
#include <memory>

class SpareStates {
public:
    static constexpr int32_t perKind = 3;

    SpareStates() = default;
    SpareStates(const SpareStates&) {}
    SpareStates& operator=(const SpareStates&) { return *this; }

    // Makes the spares every kind lacks.
    void fill();
    // A state of `kind` with its declared defaults: a spare when one may be
    // handed out, else a new one; none for `none`.
    std::shared_ptr<CharacterState> take(CharacterStateKind kind);
    // Keeps `left`, the state just left, when its kind has room for it.
    void give_back(std::shared_ptr<CharacterState> left);

private:
    struct Spare {
        std::shared_ptr<CharacterState> state;
        int32_t leftInFrame = -1;  // -1: made as a spare
    };
    // perKind spares besides the state in use.
    std::array<std::array<Spare, perKind + 1>, CharacterStateKindCount> _spares;
};

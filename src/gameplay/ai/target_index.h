#pragma once
// TargetIndex: a level's characters sorted along x (ties by their place in
// the character list), so that an AI's search for the nearest target walks
// outward from its own x and stops where the distance along x alone is
// beyond the best found: the lengths never fall below |dx| (see
// ai_targets.cpp). The answer is the walk of the whole list's: the nearest
// by ground-point distance, the first in list order of equals.
//
// Sorted by the x each character has when searched, which holds only while
// the level's character pass keeps it: the pass opens it (begin_pass), and
// after each character's frame re-sorts that character (refresh); code of
// one character's frame that moves another one along x reports it (moved).
// Outside the pass, and after the list changed (its write stamp moved on:
// a spawn, a death), the next search sorts every character again. Nothing
// writes a level list in place, so an unchanged list has its characters at
// the places kept.
//
// Run-time only: a copy of it (a copy of the level) starts empty, so a copy
// of the game state, on whatever thread it steps, sorts its own characters.
// The room is kept from search to search: a steady level's searches and
// pass allocate nothing. One thread at a time, as the level.

#include "core/fix.h"
#include "core/list.h"

#include <cstdint>
#include <memory>
#include <vector>

class Character;

class TargetIndex {
public:
    // Whether `candidate` may be chosen by `self`.
    using CandidateTest = bool (*)(const Character& self, const Character& candidate);

    TargetIndex() = default;
    TargetIndex(const TargetIndex&) {}
    TargetIndex& operator=(const TargetIndex&)
    {
        forget();
        return *this;
    }

    // The character pass starts: characters moved since the last pass, so
    // the next search sorts them again; until end_pass the pass reports
    // every move along x.
    void begin_pass();
    void end_pass();
    // The character at `place` of `characters` ran its frame.
    void refresh(const List<std::shared_ptr<Character>>& characters, int32_t place);
    // `character` of `characters` was moved by another character's frame.
    void moved(const List<std::shared_ptr<Character>>& characters, const Character& character);

    // The nearest character of `characters` to `self` (by the length of the
    // difference of their level-space positions) that `isCandidate` accepts
    // and, when `inFrontOnly`, whose sign(x - self's x) is `facing`; the
    // first in list order of equals; none when there is none.
    const std::shared_ptr<Character>* nearest(const List<std::shared_ptr<Character>>& characters, const Character& self,
                                              bool inFrontOnly, Fix facing, CandidateTest isCandidate);

private:
    struct Entry {
        int32_t x;      // raw
        int32_t place;  // in the character list
    };
    static bool before(Entry a, Entry b) { return a.x < b.x || (a.x == b.x && a.place < b.place); }

    bool holds(const List<std::shared_ptr<Character>>& characters) const;
    void sort_all(const List<std::shared_ptr<Character>>& characters);
    void forget();

    List<std::shared_ptr<Character>> _list;  // held, so that its storage cannot pass to another list
    uint64_t _stamp = 0;
    bool _inPass = false;
    bool _sorted = false;  // within the pass, since the last sort_all
    std::vector<Entry> _entries;  // sorted by before()
    std::vector<int32_t> _slotOfPlace;  // where each place's entry is in _entries
};

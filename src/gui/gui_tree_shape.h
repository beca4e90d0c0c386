#pragma once
// gui_tree_shape: a count per thread that moves whenever a run-time GUI tree
// of the thread may have changed which nodes it holds or what they are
// called: a node or a component made, copied or destroyed, a node bound to
// another record, a list's children resized. A reader keeping something
// found by walking a tree (the nodes of a name) keeps the stamp with it and
// walks again once the stamp moved.
//
// Trees change only through those: their child arrays are filled when a node
// is made (gui/gui_tree.h) or by the lists (gui/gui_child_list.h), whose
// new children are made there. Main thread, as the trees; nothing allocates.

#include <cstdint>

namespace gui_tree_shape {

namespace detail {
inline thread_local uint64_t stamp = 1;
}

inline uint64_t stamp()
{
    return detail::stamp;
}
inline void changed()
{
    ++detail::stamp;
}

// A member that moves the stamp as its owner is made, copied or destroyed.
struct Mark {
    Mark() { changed(); }
    Mark(const Mark&) { changed(); }
    Mark& operator=(const Mark&)
    {
        changed();
        return *this;
    }
    ~Mark() { changed(); }
};

}  // namespace gui_tree_shape

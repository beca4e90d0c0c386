#pragma once
// INamed: a record that has a name of its own. The reflection layer shows that
// name as the record's display name (reflection::get_display_name), and the
// editor-facing texts of pairs and lists use it. Implementations decide what a
// missing name means; the interface itself holds no state.

#include "core/string.h"

class INamed {
public:
    virtual ~INamed() = default;
    virtual String Name() const = 0;

protected:
    INamed() = default;
    INamed(const INamed&) = default;
    INamed& operator=(const INamed&) = default;
};

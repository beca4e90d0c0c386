#pragma once
// RememberedText: the last text a value resolver made, kept with what it was
// made from, so that a value the GUI asks for every tick (a stage name, a
// rank, a time on the stage summary) is keyed and formatted again, and
// allocates, only when those inputs change. The inputs are compared by
// value; a localised template among them (main_::get_string of its key)
// changes with the language, so a text follows a change of language.
//
// One per asking place, on the main thread (the GUI's).

#include "core/string.h"

#include <optional>
#include <tuple>
#include <utility>

template <class... Inputs>
class RememberedText {
public:
    // The text made from `inputs`: `make()` when they differ from the last
    // call's, else the text it made then.
    template <class Make>
    const String& get(const std::tuple<Inputs...>& inputs, Make&& make)
    {
        if (!_inputs || !(*_inputs == inputs)) {
            _text = std::forward<Make>(make)();
            _inputs = inputs;
        }
        return _text;
    }

private:
    std::optional<std::tuple<Inputs...>> _inputs;
    String _text;
};

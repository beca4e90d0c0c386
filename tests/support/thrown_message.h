#pragma once
// The message of the error an action raises: tests compare it with the
// expected text in one line. An action that raises nothing gives
// "<no error>", which no expected message equals; an error of another kind
// than E escapes and fails the test.

#include "core/exceptions.h"

#include <string>

namespace test_support {

template <class E = Exception, class F>
std::string message_of(F&& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return "<no error>";
}

}  // namespace test_support

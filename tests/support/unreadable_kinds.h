#pragma once
// What a damaged or hostile folder can put where a kept file should be, for
// the tests of its readers: a huge sparse file (its size costs no disk), a
// symbolic link to /dev/zero (endless bytes) and a FIFO (opening it for
// reading waits for a writer). Each kind comes with its name, for traces.
// A reader meeting one must refuse it at once: a test that could hang on one
// runs it in a fresh process bounded by alarm().

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct UnreadableKind {
    std::string name;
    bool regular = false;  // the sparse file: refused for its size
    // Puts the kind at the path (which must not exist yet).
    std::function<void(const std::string& path)> make;
};

// A sparse file of `bytes`, a link to /dev/zero, a FIFO.
std::vector<UnreadableKind> unreadable_kinds(int64_t sparseBytes);

}  // namespace test_support

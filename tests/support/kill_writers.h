#pragma once
// A crashing machine, played by a child process that rewrites a kept file
// and is killed (SIGKILL) at a random moment, a few hundred times over. The
// contents cycle through three versions. Before each kill the child reports
// every write it completed; the kill falls at a random moment of the next
// one. The file must then hold the version of the last completed write or
// the version in flight, whole: never a cut file, never an older version.
// The moments come from a seed that the test prints; KEX_KILL_SEED=<seed>
// replays them.

#include <functional>
#include <string>

namespace test_support {

// Kills writers of `write(version)` (version 0, 1 or 2) and checks the file
// at `path` after each kill against `contents[version]`. Failures are the
// calling test's.
void kill_writers(const std::string& path, const std::function<void(int)>& write, const std::string (&contents)[3]);

}  // namespace test_support

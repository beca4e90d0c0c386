#pragma once
// What the two-copy lobby window tests share: each test starts itself twice
// more, each copy told its role and the shared folder by the environment
// (the copies signal each other by files in that folder), each copy a
// program in a window of its own stepped one logic tick at a time, pausing
// a moment at each tick so that the other one's messages arrive. The host
// creates a lobby from the story's character selection; the joiner lists it
// through JOIN, filtered to story games.

#include "support/virtual_pad.h"

namespace test_support {
class NetNamespaces;
}

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace lobby_window_play {

constexpr const char* roleVariable = "KEX_LOBBY_TEST_ROLE";
constexpr const char* folderVariable = "KEX_LOBBY_TEST_FOLDER";
// Ticks of a copy waiting on the other one; each tick pauses a millisecond.
constexpr int32_t patientTicks = 40000;

// Each tick of a copy pauses a moment: the other copy's messages come in real time.
std::function<void(int32_t)> patiently(std::function<void(int32_t)> press);

// Taps `button` (two ticks down in every twenty, patiently) until `done`.
testing::AssertionResult patient_tap_until(VirtualPad& pad, SDL_GameControllerButton button,
                                           const std::function<bool()>& done, const char* goal);

// From the title into the story's character selection, where option 1
// opens the lobby's popup, whose select creates the lobby.
void create_lobby(VirtualPad& pad);

// From the title (or a box over the main menu) through JOIN to the lobby
// list, filtered to story games in the filters popup (option 1), then asked
// again (option 2) until the host's lobby is in it, the one lobby listed.
void list_the_lobby(VirtualPad& pad);

// The other copy's sign, a file it writes in the shared folder.
void wait_for(const std::filesystem::path& sign, const char* goal);

// Runs the current test as two copies of this program with the given roles
// (the first one user 11, the second user 22, each named by its role) over
// one loopback store, or, given machines, each on its machine over the LAN
// store (the user ids then made by the store); each with its own save
// folder under `folder`, which holds the data folder; both results, each
// failed unless the copy's test passed. The second copy is `secondProgram`
// when given (a build of this test of its own).
std::pair<testing::AssertionResult, testing::AssertionResult> run_two_copies(const std::filesystem::path& folder,
                                                                             const std::string& first, const std::string& second,
                                                                             std::string secondProgram = {},
                                                                             const test_support::NetNamespaces* machines = nullptr);

// The sample's data folder written into `folder`.
testing::AssertionResult write_data(const std::filesystem::path& folder);

// What a two-copy test gives beside its roles: the second copy's program,
// the machines, and what to read in the shared folder once both copies passed.
struct TwoCopies {
    std::string secondProgram;
    const test_support::NetNamespaces* machines = nullptr;
    std::function<void(const std::filesystem::path&)> check;
};

// The current test played as two copies in the roles `first` and `second`
// (run_two_copies) on a sample data folder of their own; skipped where no X
// server can be started (failed under CI=true). Both copies must pass.
void play_two_copies(const std::string& first, const std::string& second, const TwoCopies& copies = {});

}  // namespace lobby_window_play

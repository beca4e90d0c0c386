#pragma once
// What a hostile lobby member sends inside the store's packets, whatever the
// store: envelopes (NetworkData_s) holding online messages of every kind
// with values a peer should never send (out of range, naming another sender
// or lobby, kinds only the host may send), and envelopes cut short, lying
// about their length, or holding a message cut short or with bytes changed.
// Seeded through the caller's generator. One thread.

#include <cstdint>
#include <random>
#include <vector>

namespace hostile_payloads {

using Bytes = std::vector<uint8_t>;

inline constexpr uint64_t hostUser = 11;  // the driver's host
inline constexpr uint64_t honestUser = 22;

class Mix {
public:
    Mix(uint64_t lobby, uint64_t user, std::mt19937_64& random) : _lobby(lobby), _user(user), _random(random) {}

    // One envelope for the host, whole or damaged.
    Bytes envelope_to_host();

private:
    int32_t pick(int32_t below) { return static_cast<int32_t>(_random() % static_cast<uint64_t>(below)); }

    uint64_t _lobby;
    uint64_t _user;
    std::mt19937_64& _random;
};

}  // namespace hostile_payloads

#pragma once
// Reads a bank file's bytes (docs/sound_banks.md) with bounded, checked
// reads: every count is checked against the bytes left, every index against
// what it indexes, every value against its range, and the bytes must end
// where the bank does. A damaged, truncated or foreign file gives no bank and
// one line saying what is wrong; nothing is thrown.
//
// Cost: one pass over the bytes, the bank's sizes allocated. Any thread.

#include "sound_engine/sound_bank.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Wwise::bank {

inline constexpr char magic[4] = {'K', 'X', 'S', 'B'};
inline constexpr uint32_t formatVersion = 1;
inline constexpr size_t maxNameBytes = 1024;

// The bank, or none with `error` set.
std::optional<Bank> read_bank(std::span<const uint8_t> bytes, std::string& error);

}  // namespace Wwise::bank

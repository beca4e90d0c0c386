#pragma once
// Writes a bank in the layout sound_bank_reader.h reads (docs/sound_banks.md).
// The data tool writes the sample game's banks with it; the reader's tests
// and fuzz seeds come from it too.
//
// Cost: one pass, the result grows as a vector does. Any thread.

#include "sound_engine/sound_bank.h"

#include <cstdint>
#include <vector>

namespace Wwise::bank {

std::vector<uint8_t> write_bank(const Bank& bank);

}  // namespace Wwise::bank

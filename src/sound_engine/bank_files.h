#pragma once
// Reading a bank file named by the program or a record. The name resolves
// inside the data folder only: a relative "/"-separated path whose parts are
// neither empty, "." nor ".."; ".bnk" is added when the name has no
// extension. A bank that cannot be read is logged once per name: a missing
// file as a sound warning (test and tool folders hold no banks), a damaged,
// truncated or foreign one as a data error naming it.
//
// Cost: the file is read whole (at most maxBankBytes) and parsed. Any thread;
// it takes no engine lock.

#include "sound_engine/sound_bank.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Wwise::detail {

inline constexpr size_t maxBankBytes = 256u << 20;

std::optional<std::string> bank_path(std::string_view dataFolder, std::string_view name);
// The bank, or none (logged).
std::unique_ptr<bank::Bank> read_bank_file(std::string_view dataFolder, std::string_view name);

}  // namespace Wwise::detail

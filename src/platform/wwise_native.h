#pragma once
// The exports of the sound-engine wrapper library that the lower layers call,
// as our own headless implementation: no sound engine runs in this build, so
// bank loads and unloads are recorded (in call order, with the name as
// passed) and report success, and the engine holds no memory.
//
// The recording is the observable effect of these calls: tests and
// diagnostics read it with native_wwise_recorded_bank_calls, which returns a
// copy. It grows by one entry per call for the life of the process (banks are
// loaded a few times per stage, so it stays small).
//
// Threads: any; banks are loaded on the asset cache's loading thread while the
// main thread may unload or read. Every call is serialised by one lock.

#include <cstdint>
#include <string>
#include <vector>

namespace Wwise {

// true: the bank is loaded.
bool native_wwise_loadbank(const std::string& bankName);
bool native_wwise_unloadbank(const std::string& bankName);
// The engine's memory in use, in bytes.
int32_t native_wwise_get_total_memory();

struct RecordedBankCall {
    enum class Kind { load, unload };
    Kind kind = Kind::load;
    std::string bankName;
    friend bool operator==(const RecordedBankCall&, const RecordedBankCall&) = default;
};

std::vector<RecordedBankCall> native_wwise_recorded_bank_calls();

}  // namespace Wwise

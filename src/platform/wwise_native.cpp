/*
 * Keeps a log of bank calls: load and unload both append through one helper under a mutex, and the
 * reader copies the log out under that same mutex.
 */
#include "platform/wwise_native.h"

#include <mutex>

namespace Wwise {

namespace {

std::mutex recordLock;
std::vector<RecordedBankCall> recordedBankCalls;

bool record(RecordedBankCall::Kind kind, const std::string& bankName)
{
    std::lock_guard lock(recordLock);
    recordedBankCalls.push_back({kind, bankName});
    return true;
}

}  // namespace

bool native_wwise_loadbank(const std::string& bankName)
{
    return record(RecordedBankCall::Kind::load, bankName);
}

bool native_wwise_unloadbank(const std::string& bankName)
{
    return record(RecordedBankCall::Kind::unload, bankName);
}

int32_t native_wwise_get_total_memory()
{
    return 0;
}

std::vector<RecordedBankCall> native_wwise_recorded_bank_calls()
{
    // Held until the returned copy is made, since a concurrent append could reallocate the vector.
    std::lock_guard lock(recordLock);
    return recordedBankCalls;
}

}  // namespace Wwise

#include "platform/wwise.h"

#include "platform/wwise_native.h"

namespace Wwise {

namespace {

std::string bank_name(std::string name)
{
    // The engine's bank files are capitalised; content names them either way.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

}  // namespace

bool load_bank(const std::string& name)
{
    return !name.empty() && native_wwise_loadbank(bank_name(name));
}

bool unload_bank(const std::string& name)
{
    return !name.empty() && native_wwise_unloadbank(bank_name(name));
}

}  // namespace Wwise

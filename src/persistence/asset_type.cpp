/*
 * Keeps a process-wide table from full type name to type descriptor, filled by registration and
 * read by name look-ups under a shared lock.
 */
#include "persistence/asset_type.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

std::shared_mutex registryLock;
std::unordered_map<std::string, AssetType>& registry()
{
    static std::unordered_map<std::string, AssetType> types;
    return types;
}

}  // namespace

namespace asset_type_detail {

std::string simple_name_of(const std::string& fullName)
{
    const size_t plus = fullName.rfind('+');
    // "A+B+C" gives "C"; a name without "+" is returned whole.
    return plus == std::string::npos ? fullName : fullName.substr(plus + 1);
}

void register_type(AssetType type)
{
    std::unique_lock lock(registryLock);
    // emplace keeps an existing entry, so registering a name again changes nothing. The pointer is
    // stored as is and must outlive the table.
    registry().emplace(type->fullName, type);
}

}  // namespace asset_type_detail

AssetType asset_type_by_name(const std::string& fullName)
{
    std::shared_lock lock(registryLock);
    const auto found = registry().find(fullName);
    if (found == registry().end()) throw Exception("Can not find type " + fullName);
    return found->second;
}

AssetObject decode_record(AssetType type, const Array<uint8_t>& payload)
{
    // decode stays null when the type's declaration has no decode function.
    if (type->decode == nullptr) throw Exception("No reader for type " + type->fullName);
    return type->decode(payload);
}

#include "replay_targets.h"

#include <map>

namespace replay_targets {
namespace {

// Filled by the entries' static initialisers; a function-local table, so it
// exists before the first of them runs whatever the link order.
std::map<std::string, Entry>& table()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

}  // namespace

bool add(const char* name, Entry entry)
{
    return table().emplace(name, entry).second;
}

Entry find(const std::string& name)
{
    const auto found = table().find(name);
    return found == table().end() ? nullptr : found->second;
}

std::string names()
{
    std::string list;
    for (const auto& [name, entry] : table()) list += name + "\n";
    return list;
}

}  // namespace replay_targets

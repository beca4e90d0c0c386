#pragma once
// The fuzz targets linked into the replay program, by name. Each target's
// generated entry file adds itself while the program starts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace replay_targets {

using Entry = int (*)(const uint8_t* data, size_t size);

bool add(const char* name, Entry entry);
// Null for a name no target has.
Entry find(const std::string& name);
// The names, one per line, for a usage message.
std::string names();

}  // namespace replay_targets

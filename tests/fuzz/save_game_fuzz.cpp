// libFuzzer target of the save-game read (bin_deserialize_save_game_from_bytes
// _to_object) over every persisted root the program registers: the first two
// bytes pick the root (little-endian, in registration order), the rest is the
// file's bytes. They are read into a fresh record of that root as the shell
// reads the save game; a format error comes
// back as FormatException, as there. A record that reads is written and read
// again and must settle (fuzz::settled_record). As each record family
// registers its roots, they join this target by themselves.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "persistence/type.h"

#include <string>
#include <vector>

namespace {

std::vector<const ::Type*> persisted_roots()
{
    std::vector<const ::Type*> roots;
    for (const ::Type* type : reflection::get_all_types_array())
        if (type->protoRoot && !type->isAbstract && type->ops.create) roots.push_back(type);
    return roots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<const ::Type*> roots = [] {
        program::install_serializer_delegates();
        reflection::deserializeSilentExceptionDelegate = nullptr;  // no report files beside the save game
        return persisted_roots();
    }();
    fuzz::check(!roots.empty(), "no persisted root is registered");
    if (size < 2) return 0;
    const ::Type* const root = roots[(data[0] | data[1] << 8) % roots.size()];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const Object record = root->ops.create();
    if (fuzz::read_or_refuse([&] { reflection::bin_deserialize_save_game_from_bytes_to_object(bytes, record); }))
        fuzz::settled_record(record, root);
    return 0;
}

/*
 * Installs the serializer functions, prints the version identifier on one line and exits.
 */
#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "core/utils_version.h"

#include <cstdio>

int main()
{
    // Before any file is read.
    program::install_serializer_delegates();
    std::puts(utils::get_version_identifier(" ", std::nullopt).c_str());
    return 0;
}

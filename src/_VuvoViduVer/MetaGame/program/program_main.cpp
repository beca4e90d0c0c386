#include "_VuvoViduVer/MetaGame/program/program_entry.h"

#include "core/exception_type_name.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        return program::Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        // Main reports what escapes the frame loop; an error before it (or one
        // its report could not contain) still ends with its reason, not an abort.
        std::fprintf(stderr, "%s: %s\n", utils::exception_type_name(error).c_str(), error.what());
        return 1;
    }
}

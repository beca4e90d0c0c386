#include "core/utils_version.h"

#include <cstdio>

int main()
{
    std::puts(utils::get_version_identifier(" ", std::nullopt).c_str());
    return 0;
}

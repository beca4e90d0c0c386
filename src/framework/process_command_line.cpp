/*
 * Splits the kernel's NUL-separated argument block into strings. A block that cannot be opened
 * gives an empty list.
 */
#include "framework/process_command_line.h"

#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> process_command_line()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\0', start);
        arguments.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        // Stepping past the NUL ends the loop after the final one, while an empty argument between
        // two NULs is kept.
        start = end + 1;
    }
    return arguments;
}

}  // namespace platform

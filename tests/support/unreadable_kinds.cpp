/*
 * Builds a table of named recipes; nothing touches the disk until a recipe's function is called
 * with a path.
 */
#include "support/unreadable_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

std::vector<UnreadableKind> unreadable_kinds(int64_t sparseBytes)
{
    // truncate needs an existing file, so an empty one is created first. A failed ASSERT_EQ leaves
    // only the lambda; its caller carries on.
    return {
        {"sparse file of " + std::to_string(sparseBytes) + " bytes", true,
         [sparseBytes](const std::string& path) {
             std::ofstream(path).close();
             ASSERT_EQ(::truncate(path.c_str(), sparseBytes), 0) << path;
         }},
        {"link to /dev/zero", false, [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"FIFO", false, [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }},
    };
}

}  // namespace test_support

#pragma once
// The DejaVu fonts of Debian's fonts-dejavu-core for text tests: where the
// package put a file, copies into a test's data folder, and a two-face
// TrueType collection made from two of them. A test without the fonts
// skips, or fails under CI=true (SKIP_OR_FAIL_WITHOUT_FONTS).

#include <optional>
#include <string>

namespace dejavu {

// The installed path of a DejaVu file ("DejaVuSans.ttf"), or none.
std::optional<std::string> installed(const std::string& fileName);
// Copies the file into `folder` under its own name; false when not installed.
bool copy_into(const std::string& folder, const std::string& fileName);
// Writes a collection of two faces (the first file's, then the second's) at
// `path`; false when either is not installed.
bool write_collection(const std::string& path, const std::string& first, const std::string& second);

}  // namespace dejavu

bool running_under_ci();

#define SKIP_OR_FAIL_WITHOUT_FONTS(available)                                        \
    do {                                                                             \
        if (!(available)) {                                                          \
            if (running_under_ci()) FAIL() << "the DejaVu fonts are not installed";  \
            GTEST_SKIP() << "the DejaVu fonts are not installed";                    \
        }                                                                            \
    } while (false)

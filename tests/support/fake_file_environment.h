#pragma once
// FakeFileEnvironment: replaces the clock, the wait and the memory-release
// pass of the file helpers for the life of the object, recording every wait
// and release, so that retry tests run without real waits.

#include "core/utils_files.h"

#include <vector>

class FakeFileEnvironment {
public:
    explicit FakeFileEnvironment(utils::LocalDateTime now = {2026, 12, 15, 20, 50, 25})
        : _saved(utils::file_helper_environment())
    {
        utils::file_helper_environment() = {
            [this] { return this->now; },
            [this](int32_t milliseconds) { waits.push_back(milliseconds); },
            [this] { ++releases; },
        };
        this->now = now;
    }
    ~FakeFileEnvironment() { utils::file_helper_environment() = _saved; }
    FakeFileEnvironment(const FakeFileEnvironment&) = delete;
    FakeFileEnvironment& operator=(const FakeFileEnvironment&) = delete;

    utils::LocalDateTime now;
    std::vector<int32_t> waits;
    int releases = 0;

private:
    utils::FileHelperEnvironment _saved;
};

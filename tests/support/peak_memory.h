#pragma once
// The peak resident size of the process so far (the kernel's high-water
// mark), in bytes. Tests of hostile inputs read it before and after an action
// in a fresh process (support/fresh_process.h): the growth is what the action
// cost at its worst moment, whatever it freed afterwards.

#include <sys/resource.h>

#include <cstdint>

inline int64_t peak_resident_bytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}

#pragma once
// The peak resident size of the process so far (the kernel's high-water
// mark), in bytes. Tests of hostile inputs read it before and after an action
// in a fresh process (support/fresh_process.h): the growth is what the action
// cost at its worst moment, whatever it freed afterwards.

#include <sys/resource.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define KEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KEX_THREAD_SANITIZER 1
#endif
#endif

inline int64_t peak_resident_bytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}

// The resident cost of allocating `bytes` that are never touched: nothing,
// except under a sanitizer. AddressSanitizer writes one shadow byte for every
// 8 bytes it hands out; ThreadSanitizer keeps 4 bytes of metadata for every 8
// bytes of a block and walks all of them when the block is freed.
inline constexpr int64_t untouched_allocation_cost(int64_t bytes)
{
#if defined(KEX_ADDRESS_SANITIZER)
    return bytes / 8;
#elif defined(KEX_THREAD_SANITIZER)
    return bytes / 2;
#else
    return bytes * 0;
#endif
}

// The resident cost of allocating `bytes` and writing every one of them: the
// bytes, and the sanitizer's shadow of them when there is one.
inline constexpr int64_t written_allocation_cost(int64_t bytes)
{
#if defined(KEX_ADDRESS_SANITIZER)
    return bytes + bytes / 8;
#else
    return bytes;
#endif
}

#include "core/exceptions.h"

Exception::Exception(const std::string& message) : std::runtime_error(message)
{
    utils::capture_stack_frames(_throwSite, 1);  // leaves out this constructor
    // Keeps the capture out of tail position, so the frame it leaves out is this one.
    asm volatile("" ::: "memory");
}

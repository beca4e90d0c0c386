#pragma once
// Names the frames of a stack (core/stack_frames.h) for a crash report: one
// line per call, innermost first, "   at FUNCTION in FILE:line N", where
// FUNCTION is the demangled name of the function the address lies in (and,
// before it, the functions the compiler inlined there, each on its own line
// with the place it was called from); what the debug information does not
// tell is left out ("   at FUNCTION", or "   at MODULE+0xOFFSET" outside any
// known function, or "   at 0xADDRESS" outside any loaded module). Reads the
// symbol tables and the (zlib-compressed) line tables held in the files the
// process runs (never separate debug files, never a debuginfod server)
// through libdw; the first call opens them (some hundred
// milliseconds for a large program), later calls reuse them. Never raises:
// when the files cannot be read every frame is named by its address.
//
// Threads: any (one call at a time names frames; the others wait). Not
// for a signal handler: it allocates (framework/fatal_signal_reports.h
// names frames there).

#include "core/stack_frames.h"

#include <string>

namespace platform {

std::string describe_stack_frames(const utils::StackFrames& frames);

}  // namespace platform

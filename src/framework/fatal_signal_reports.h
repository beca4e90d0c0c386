#pragma once
// Reports of the fatal signals: once armed, SIGSEGV, SIGABRT, SIGFPE or
// SIGBUS on any thread writes a crash report, then ends the process by the
// signal's own default action (its exit status names the signal; a core
// dump where the system keeps them). The report is the armed `head`, a line
// naming the signal (and for a fault the address it touched), the frames of
// the thread it stopped, innermost first, each "   at SYMBOL+0xOFFSET" (the
// program's own symbol, as the linker names it) or "   at 0xADDRESS"
// (outside the program's file), then the armed `tail`. It goes to a new
// file `pathPrefix` + "_" + the local date and time + ".txt" (the same name
// a crash report of an error gets; "_2", "_3" ... when that name exists;
// whole or not at all, as the file is made unnamed when the reports are
// armed and linked to its name once written) and to standard error.
//
// The handler runs on an alternate stack (this one for the arming thread,
// their own for threads started through utils::start_thread; so a stack
// overflow is reported too; other threads report on their stack) and
// only makes async-signal-safe calls: no allocation, no lock, no stdio.
// The program's symbol table is mapped when the reports are armed and
// searched in place. A second signal on another thread while a report is
// being written waits for it; one raised by the handler itself ends the
// process at once.
//
// Threads: arm once, from the main thread, before other threads start.

#include <string>

namespace platform {

void arm_fatal_signal_reports(const std::string& pathPrefix, const std::string& head, const std::string& tail);

}  // namespace platform

/*
 * Turns raw code addresses into the text lines of a crash report. describe_stack_frames holds the
 * lock, obtains the shared libdwfl session and passes each address to describe_frame, which
 * appends its lines to one string. That function tries the richest source first: inlined calls
 * from the debug information, then the symbol table, then the module's name with an offset, then
 * the bare address.
 */
#include "framework/stack_symbols.h"

#include <algorithm>

#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>

#include <cxxabi.h>
#include <dwarf.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// Held for a whole report, since all callers share one libdwfl session and its lazily loaded data.
std::mutex readerLock;

// The process's modules, reported once: the program and the libraries it
// was started with, which is where every frame of ours lies.
Dwfl* process_modules()
{
    // Set up once, on the first call; a null result is kept as well, and every later frame is then
    // named by its address.
    static Dwfl* const modules = [] {
        // Only what each module's own file holds: no search for separate
        // debug files, which may ask a debuginfod server on the network.
        static const Dwfl_Callbacks callbacks = {
            .find_elf = dwfl_linux_proc_find_elf,
            .find_debuginfo = [](Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*, GElf_Word,
                                 char**) { return -1; },
            .section_address = nullptr,
            .debuginfo_path = nullptr,
        };
        Dwfl* dwfl = dwfl_begin(&callbacks);
        if (dwfl == nullptr) return dwfl;
        if (dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
            dwfl_end(dwfl);
            return static_cast<Dwfl*>(nullptr);
        }
        return dwfl;
    }();
    return modules;
}

std::string demangled(const char* name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that is not a mangled C++ one, such as main, fails here and is returned as it stands.
    if (status != 0 || text == nullptr) return name;
    std::string result = text;
    std::free(text);
    return result;
}

std::string hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// An inlined call's name: its own, or its abstract origin's.
std::string inlined_name(Dwarf_Die* die)
{
    Dwarf_Attribute attribute;
    // The linkage name comes first because, demangled, it carries the scope and parameter types;
    // DW_AT_name is only the bare identifier.
    for (const int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name})
        if (dwarf_attr_integrate(die, name, &attribute) != nullptr)
            if (const char* text = dwarf_formstring(&attribute)) return demangled(text);
    if (dwarf_attr_integrate(die, DW_AT_name, &attribute) != nullptr)
        if (const char* text = dwarf_formstring(&attribute)) return text;
    return "??";
}

std::string place(const char* file, int line)
{
    // Without both a file and a positive line the place is left out, so callers can append the
    // result unconditionally.
    if (file == nullptr || line <= 0) return {};
    return std::string(" in ") + file + ":line " + std::to_string(line);
}

// The source file a call-site attribute names, from the unit's file table.
const char* call_file(Dwarf_Die* cu, Dwarf_Die* die)
{
    Dwarf_Attribute attribute;
    Dwarf_Word index = 0;
    // The attribute holds an index into the unit's file table, not a path.
    if (dwarf_attr(die, DW_AT_call_file, &attribute) == nullptr || dwarf_formudata(&attribute, &index) != 0) return nullptr;
    Dwarf_Files* files = nullptr;
    size_t count = 0;
    if (dwarf_getsrcfiles(cu, &files, &count) != 0 || index >= count) return nullptr;
    return dwarf_filesrc(files, index, nullptr, nullptr);
}

int call_line(Dwarf_Die* die)
{
    Dwarf_Attribute attribute;
    Dwarf_Word line = 0;
    if (dwarf_attr(die, DW_AT_call_line, &attribute) == nullptr || dwarf_formudata(&attribute, &line) != 0) return 0;
    return static_cast<int>(line);
}

// Appends one line for each inlined scope found and then one for the enclosing symbol. file and
// line always describe the position within the function about to be printed.
void describe_frame(Dwfl* modules, uint64_t address, std::string& text)
{
    Dwfl_Module* module = modules != nullptr ? dwfl_addrmodule(modules, address) : nullptr;
    if (module == nullptr) {
        text += "   at " + hex(address) + "\n";
        return;
    }
    // Where the address lies in the source, innermost inlined call first.
    const char* file = nullptr;
    int line = 0;
    if (Dwfl_Line* source = dwfl_module_getsrc(module, address))
        file = dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr);
    Dwarf_Addr bias = 0;
    if (Dwarf_Die* cu = dwfl_module_addrdie(module, address, &bias)) {
        Dwarf_Die* scopes = nullptr;
        // libdw wants the address as the module's file has it, so the load bias is taken off.
        // Scopes come innermost first, in an array the caller must free.
        const int count = dwarf_getscopes(cu, address - bias, &scopes);
        for (int i = 0; i < count; ++i) {
            if (dwarf_tag(&scopes[i]) != DW_TAG_inlined_subroutine) continue;
            text += "   at " + inlined_name(&scopes[i]) + place(file, line) + "\n";
            file = call_file(cu, &scopes[i]);
            line = call_line(&scopes[i]);
        }
        std::free(scopes);
    }
    GElf_Off offset = 0;
    GElf_Sym symbol;
    if (const char* name = dwfl_module_addrinfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr)) {
        text += "   at " + demangled(name) + place(file, line) + "\n";
        return;
    }
    Dwarf_Addr start = 0;
    const char* moduleName = dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
    // No symbol covers the address, so it is given relative to the module's start, which does not
    // depend on where the module was loaded.
    text += "   at " + std::string(moduleName != nullptr ? moduleName : "??") + "+" + hex(address - start) + "\n";
}

}  // namespace

std::string describe_stack_frames(const utils::StackFrames& frames)
{
    std::string text;
    try {
        const std::lock_guard lock(readerLock);
        Dwfl* modules = process_modules();
        // Keeps the loop inside the address array whatever count the capture left.
        const int count = std::clamp(frames.count, 0, utils::StackFrames::capacity);
        for (int i = 0; i < count; ++i)
            describe_frame(modules, reinterpret_cast<uintptr_t>(frames.addresses[i]), text);
    } catch (...) {
        // Out of memory while naming: what was named stays.
    }
    return text;
}

}  // namespace platform

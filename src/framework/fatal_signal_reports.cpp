#include "framework/fatal_signal_reports.h"

#include "core/stack_frames.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

constexpr int reportedSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

// The program's own symbol table, mapped from its file when the reports are
// armed, and where the program lies in memory.
struct ProgramSymbols {
    const Elf64_Sym* symbols = nullptr;
    size_t count = 0;
    const char* names = nullptr;
    size_t namesSize = 0;
    uintptr_t bias = 0;  // where the file's addresses are loaded
    uintptr_t end = 0;   // past the program's highest loaded address, in the file's addresses
};

// Everything the handler reads, fixed before it can run.
struct Armed {
    std::string pathPrefix;
    std::string head;
    std::string tail;
    int unnamedReport = -1;  // the report's file, made unnamed in its folder
    char unnamedReportPath[64] = {};
    long utcOffsetSeconds = 0;
    ProgramSymbols program;
};

Armed armed;
std::atomic<pid_t> reportingThread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "set from a signal handler");
alignas(16) char alternateStack[64 * 1024];

// Text written to up to two descriptors in small pieces: no allocation.
class SafeWriter {
public:
    SafeWriter(int first, int second) : _fds{first, second} {}

    void put(const char* text, size_t size)
    {
        for (const int fd : _fds) {
            if (fd < 0) continue;
            size_t done = 0;
            while (done < size) {
                const ssize_t written = ::write(fd, text + done, size - done);
                if (written < 0 && errno == EINTR) continue;
                if (written <= 0) break;
                done += static_cast<size_t>(written);
            }
        }
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const std::string& text) { put(text.data(), text.size()); }
    void put_hex(uint64_t value)
    {
        char digits[19] = {'0', 'x'};
        int length = 2;
        for (int shift = 60; shift >= 0; shift -= 4) {
            const int digit = static_cast<int>((value >> shift) & 0xf);
            if (digit == 0 && length == 2 && shift != 0) continue;
            digits[length++] = "0123456789abcdef"[digit];
        }
        put(digits, static_cast<size_t>(length));
    }
    void put_decimal(uint64_t value)
    {
        char digits[20];
        int at = 20;
        do {
            digits[--at] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        put(digits + at, static_cast<size_t>(20 - at));
    }

private:
    int _fds[2];
};

// Appends to a fixed buffer, never past its end.
struct PathBuilder {
    char text[4200];
    size_t length = 0;

    void put(const char* piece, size_t size)
    {
        for (size_t i = 0; i < size && length + 1 < sizeof text; ++i) text[length++] = piece[i];
        text[length] = '\0';
    }
    void put(const char* piece) { put(piece, std::strlen(piece)); }
    void put_number(uint64_t value, int width)
    {
        char digits[20];
        int at = 20;
        do {
            digits[--at] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 || 20 - at < width);
        put(digits + at, static_cast<size_t>(20 - at));
    }
};

// The local date and time as the crash report's name writes it
// ("2026_Dec15_20h50m25s"), from the clock and the offset armed.
void put_local_date(PathBuilder& path)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t seconds = static_cast<int64_t>(now.tv_sec) + armed.utcOffsetSeconds;
    int64_t days = seconds / 86400;
    int64_t ofDay = seconds % 86400;
    if (ofDay < 0) {
        ofDay += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    path.put_number(static_cast<uint64_t>(year), 4);
    path.put("_");
    path.put(months[month - 1]);
    path.put_number(static_cast<uint64_t>(day), 2);
    path.put("_");
    path.put_number(static_cast<uint64_t>(ofDay / 3600), 2);
    path.put("h");
    path.put_number(static_cast<uint64_t>(ofDay / 60 % 60), 2);
    path.put("m");
    path.put_number(static_cast<uint64_t>(ofDay % 60), 2);
    path.put("s");
}

// Gives the report its dated name: links the unnamed file written (then
// returns its descriptor), else (a file system without unnamed files) makes
// a new file of that name to write to. Returns -1 when neither can be done.
int name_report(PathBuilder& path)
{
    path.put(armed.pathPrefix.data(), armed.pathPrefix.size());
    path.put("_");
    put_local_date(path);
    const size_t dated = path.length;
    for (uint64_t copy = 1; copy < 100; ++copy) {
        path.length = dated;
        if (copy > 1) {
            path.put("_");
            path.put_number(copy, 1);
        }
        path.put(".txt");
        if (armed.unnamedReport >= 0) {
            if (::linkat(AT_FDCWD, armed.unnamedReportPath, AT_FDCWD, path.text, AT_SYMLINK_FOLLOW) == 0)
                return armed.unnamedReport;
        } else {
            const int fd = ::open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

const char* signal_name(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "signal";
    }
}

// The program's function holding `address`, or null; `offset` is its place in it.
const char* program_function(uintptr_t address, uintptr_t& offset)
{
    const ProgramSymbols& program = armed.program;
    if (program.symbols == nullptr || address < program.bias) return nullptr;
    const uintptr_t inFile = address - program.bias;
    if (inFile >= program.end) return nullptr;
    const Elf64_Sym* best = nullptr;
    for (size_t i = 0; i < program.count; ++i) {
        const Elf64_Sym& symbol = program.symbols[i];
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF) continue;
        if (inFile < symbol.st_value || inFile - symbol.st_value >= (symbol.st_size != 0 ? symbol.st_size : 1)) continue;
        if (best == nullptr || symbol.st_size < best->st_size) best = &symbol;
    }
    if (best == nullptr || best->st_name >= program.namesSize) return nullptr;
    offset = inFile - best->st_value;
    return program.names + best->st_name;
}

void write_report(SafeWriter& out, int signal, const siginfo_t* info, const ucontext_t* context)
{
    out.put(armed.head);
    out.put("Fatal signal ");
    out.put(signal_name(signal));
    if (info != nullptr && info->si_code > 0 && signal != SIGABRT) {
        out.put(" at address ");
        out.put_hex(reinterpret_cast<uintptr_t>(info->si_addr));
    } else if (info != nullptr && (info->si_code == SI_USER || info->si_code == SI_TKILL) && info->si_pid != ::getpid()) {
        out.put(" sent by process ");
        out.put_decimal(static_cast<uint64_t>(info->si_pid));
    }
    out.put(" \r\n ");
    utils::StackFrames frames;
    utils::capture_stack_frames(frames, 0);
    // The frames from where the signal stopped the thread on (this handler's own come first).
    int first = 0;
#if defined(__x86_64__)
    const uintptr_t stopped = context != nullptr ? static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]) : 0;
    for (int i = 0; i < frames.count; ++i)
        if (reinterpret_cast<uintptr_t>(frames.addresses[i]) == stopped) {
            first = i;
            break;
        }
#else
    (void)context;
#endif
    for (int i = first; i < frames.count; ++i) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(frames.addresses[i]);
        uintptr_t offset = 0;
        out.put("   at ");
        if (const char* function = program_function(address, offset)) {
            out.put(function);
            out.put("+");
            out.put_hex(offset);
        } else {
            out.put_hex(address);
        }
        out.put("\n");
    }
    out.put(armed.tail);
}

void end_by_default_action(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);  // delivered as the handler returns
}

extern "C" void report_fatal_signal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t none = 0;
    if (!reportingThread.compare_exchange_strong(none, self)) {
        // Another thread is writing the report: its ending ends this one too
        // (a fault of the handler itself never comes here: the signals are
        // blocked while it runs, so the system ends the process at once).
        for (int nap = 0; nap < 50; ++nap) {
            const timespec pause{0, 100'000'000};
            nanosleep(&pause, nullptr);
        }
        end_by_default_action(signal);
        return;
    }
    PathBuilder path;
    const bool unnamed = armed.unnamedReport >= 0;
    int file = unnamed ? armed.unnamedReport : name_report(path);
    SafeWriter out(file, STDERR_FILENO);
    write_report(out, signal, info, static_cast<const ucontext_t*>(context));
    if (unnamed) {
        ::fsync(file);
        file = name_report(path);
    }
    if (file >= 0) {
        SafeWriter console(STDERR_FILENO, -1);
        console.put("Crash report written to ");
        console.put(path.text, path.length);
        console.put("\n");
    }
    errno = savedErrno;
    end_by_default_action(signal);
}

// Maps the program's file and finds its symbol table; leaves `program`
// empty when the file has none (a stripped program names no function).
void map_program_symbols(ProgramSymbols& program)
{
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    void* image = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && static_cast<size_t>(status.st_size) >= sizeof(Elf64_Ehdr))
        image = ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (image == MAP_FAILED) return;
    const auto* bytes = static_cast<const unsigned char*>(image);
    const size_t size = static_cast<size_t>(status.st_size);
    const auto* header = static_cast<const Elf64_Ehdr*>(image);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shoff == 0 || header->e_shentsize != sizeof(Elf64_Shdr) ||
        header->e_shoff + uint64_t(header->e_shnum) * sizeof(Elf64_Shdr) > size)
        return;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr& table = sections[i];
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
        const Elf64_Shdr& names = sections[table.sh_link];
        if (table.sh_offset + table.sh_size > size || names.sh_offset + names.sh_size > size) return;
        program.symbols = reinterpret_cast<const Elf64_Sym*>(bytes + table.sh_offset);
        program.count = table.sh_size / sizeof(Elf64_Sym);
        program.names = reinterpret_cast<const char*>(bytes + names.sh_offset);
        program.namesSize = names.sh_size;
    }
    // The first object the loader lists is the program.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            auto& symbols = *static_cast<ProgramSymbols*>(into);
            symbols.bias = info->dlpi_addr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD)
                    symbols.end = std::max<uintptr_t>(symbols.end, info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
            return 1;
        },
        &program);
}

std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void arm_fatal_signal_reports(const std::string& pathPrefix, const std::string& head, const std::string& tail)
{
    armed.pathPrefix = pathPrefix;
    armed.head = head;
    armed.tail = tail;
    armed.unnamedReport = ::open(folder_of(pathPrefix).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (armed.unnamedReport >= 0) {
        PathBuilder path;
        path.put("/proc/self/fd/");
        path.put_number(static_cast<uint64_t>(armed.unnamedReport), 1);
        std::memcpy(armed.unnamedReportPath, path.text, path.length + 1);
    }
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    armed.utcOffsetSeconds = local.tm_gmtoff;
    map_program_symbols(armed.program);
    // The first walk of a stack may load what the unwinder needs: done here,
    // not in the handler.
    utils::StackFrames warmUp;
    utils::capture_stack_frames(warmUp, 0);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = report_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : reportedSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : reportedSignals) sigaction(signal, &action, nullptr);
}

}  // namespace platform

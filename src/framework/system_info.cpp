/*
 * Builds a labelled text about the machine, saves it and returns it. describe_machine gathers the
 * values from uname and, through first_value, from system text files; get_system_info does the
 * writing and turns exceptions into the returned message.
 */
#include "framework/system_info.h"

#include "core/exception_type_name.h"
#include "core/exceptions.h"
#include "core/utils_files.h"
#include "framework/data_folders.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <sys/utsname.h>

namespace platform {

namespace {

// The value of the first "key<separator>value" line of a text file; empty
// when the file or the key is missing.
std::string first_value(const std::string& path, const std::string& key, char separator)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The key need only start the line; the separator is searched for after it, which skips
        // the padding in lines such as "model name   : X".
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t at = line.find(separator, key.size());
        if (at == std::string::npos) continue;
        std::string value = line.substr(at + 1);
        // Trims blanks and the quotes around os-release values. A value of nothing else becomes
        // empty, as npos + 1 wraps to 0.
        value.erase(0, value.find_first_not_of(" \t\""));
        value.erase(value.find_last_not_of(" \t\"") + 1);
        return value;
    }
    return "";
}

std::string describe_machine()
{
    utsname system{};
    if (uname(&system) != 0) throw IOException("uname failed");
    std::ostringstream text;
    text << "Operating system: " << system.sysname << " " << system.release << "\n"
         << "Kernel build: " << system.version << "\n"
         << "Machine: " << system.machine << "\n"
         << "Distribution: " << first_value("/etc/os-release", "PRETTY_NAME", '=') << "\n"
         << "Processor: " << first_value("/proc/cpuinfo", "model name", ':') << "\n"
         << "Logical processors: " << std::thread::hardware_concurrency() << "\n"
         << "Memory: " << first_value("/proc/meminfo", "MemTotal", ':') << "\n";
    return text.str();
}

}  // namespace

std::string get_system_info()
{
    try {
        const std::string text = describe_machine();
        const std::string path = get_save_file_path("dxdiag.txt");
        // The text is returned only once this succeeds; a failed write returns the error message
        // instead.
        utils::replace_file_atomically(path, text);
        return text;
    } catch (const std::exception& error) {
        return "Could not do dxdiag: " + utils::exception_type_name(error) + " " + error.what();
    }
}

}  // namespace platform

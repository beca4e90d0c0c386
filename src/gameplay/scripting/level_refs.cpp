#include "gameplay/scripting/level_refs.h"

#include "core/utils_log.h"

#include <mutex>
#include <set>

namespace level_refs {

void report_once(const FunctionData& function, const std::string& context, const std::string& message)
{
    // Commands are shared by every game on every thread: the set of those
    // already reported is the process's, behind a lock, and only error
    // paths reach it.
    static std::mutex lock;
    static std::set<std::pair<const FunctionData*, std::string>> reported;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!reported.emplace(&function, message).second) return;
    }
    utils::data_error(context, message);
}

void report_missing_level_object(const char* kindName)
{
    utils::data_error(std::string("FunctionData_") + kindName,
                      "A level object reference was resolved without a level object; it names nothing here");
}

}  // namespace level_refs

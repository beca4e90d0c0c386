#include "_VuvoViduVer/MetaGame/program_settings_link.h"

#include "core/utils_log.h"

namespace program {

// Until the settings record is in place every start uses its defaults: full
// screen, vsync, losing focus allowed, the default driver; there is no file
// to read or write yet.
DisplaySettings display_settings()
{
    return {};
}

void reset_forced_driver()
{
    utils::log_write_line("Startup", "The forced graphics driver could not start; the default driver is used.",
                          utils::LogImportanceEnum::warning);
}

void load_and_write_back_settings() {}

}  // namespace program

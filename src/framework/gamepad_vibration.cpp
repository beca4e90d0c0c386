/*
 * Sends motor forces to a pad and turns a framework exception into text once per process; the
 * platform version wraps the strict one and logs that text.
 */
#include "framework/gamepad_vibration.h"

#include "core/exception_type_name.h"
#include "core/utils_log.h"
#include "framework/framework_gamepad.h"

namespace platform_strict {

namespace {

// One flag for all pads: after a failure on pad 0, a failure on pad 2 is silent too.
bool vibrationFailureReported = false;

}  // namespace

void set_gamepad_vibration(int32_t pad, float left, float right, std::optional<std::string>& error)
{
    // Cleared first, so an ignored pad or a repeated failure leaves no old text behind.
    error.reset();
    if (pad < 0 || pad > 3) return;
    try {
        fna::GamePad::SetVibration(pad, left, right);
    } catch (const std::exception& failure) {
        if (vibrationFailureReported) return;
        vibrationFailureReported = true;
        error = "GamePad.SetVibration threw an Exception " + utils::exception_type_name(failure) + " " + failure.what();
    }
}

}  // namespace platform_strict

namespace platform {

void set_gamepad_vibration(int32_t pad, float left, float right)
{
    std::optional<std::string> error;
    platform_strict::set_gamepad_vibration(pad, left, right, error);
    if (error) utils::log_write_line(*error, utils::LogImportanceEnum::error);
}

}  // namespace platform

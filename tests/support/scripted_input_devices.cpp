/*
 * Installs a new scripted backend and polls it before the test scripts anything.
 */
#include "support/scripted_input_devices.h"

#include "platform/input.h"

#include <memory>

ScriptedInputDevices& install_scripted_input()
{
    auto devices = std::make_unique<ScriptedInputDevices>();
    // Taken before the move, which empties devices but leaves the object alive.
    ScriptedInputDevices& installed = *devices;
    platform_strict::install_input_devices(std::move(devices));
    settle_input();
    return installed;
}

void settle_input()
{
    input::update(true);
    input::update(true);
}

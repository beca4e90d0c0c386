#pragma once
// The quads (two triangles each) the recording device's last presented frame
// drew: what a GUI frame benchmark compares with its reference loop.

#include "framework/framework_recording_backend.h"

#include <cstdint>

inline int32_t recorded_quads(const fna::RecordingBackend& backend)
{
    int32_t count = 0;
    for (const auto& command : backend.presented_commands())
        if (command.kind == fna::RecordedCommand::Kind::draw) count += command.primitiveCount / 2;
    return count;
}

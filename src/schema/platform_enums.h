#pragma once
// PlatformEnum: the platform a game dump was made on and the platform of an
// intro-video list. xna::GraphicApiEnum: the graphics driver override of the
// settings. Persisted as the plain number.

#include "core/record.h"

#include <cstdint>

enum class PlatformEnum : int32_t {
    Computer = 0,
    XboxOne = 1,
    Playstation4 = 2,
    Switch = 3,
};
KEX_ENUM(PlatformEnum, Computer, XboxOne, Playstation4, Switch)

namespace xna {

enum class GraphicApiEnum : int32_t {
    Default = 0,
    OpenGL = 1,
    D3D11 = 2,
    Vulkan = 3,
    GMNX = 4,
};

}  // namespace xna

KEX_ENUM(xna::GraphicApiEnum, Default, OpenGL, D3D11, Vulkan, GMNX)

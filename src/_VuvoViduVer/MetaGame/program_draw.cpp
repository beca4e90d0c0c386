/*
 * Clears the graphics device to black, whatever time has elapsed.
 */
#include "_VuvoViduVer/MetaGame/program_draw.h"

#include "platform/graphics_host.h"

namespace program {

void draw(float)
{
    graphics::get_Device().Clear(fna::Color::Black());
}

}  // namespace program

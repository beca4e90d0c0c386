/*
 * Supplies the recording backend and keeps the client bounds.
 */
#include "framework/framework_headless_platform.h"

#include "framework/framework_recording_backend.h"

namespace fna {

std::unique_ptr<GraphicsBackend> HeadlessPlatform::create_graphics_backend()
{
    return std::make_unique<RecordingBackend>(false);
}

bool HeadlessPlatform::apply_display(bool fullScreen, int32_t width, int32_t height, bool)
{
    // Full screen ignores the requested size: asking for 800 x 600 still gives 1920 x 1080.
    _bounds = fullScreen ? Rectangle{0, 0, desktop.Width, desktop.Height} : Rectangle{0, 0, width, height};
    return fullScreen;
}

}  // namespace fna

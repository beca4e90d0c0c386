/*
 * Opens a window for the process device through a manager that lives only during the call, and
 * gives the caller ownership of the game.
 */
#include "gl_window.h"

#include "framework/framework_sdl_platform.h"
#include "framework/graphics_host.h"

std::unique_ptr<fna::Game> open_gl_window(int32_t width, int32_t height)
{
    auto game = std::make_unique<fna::Game>(std::make_unique<fna::SdlPlatform>(), graphics::get_Device());
    fna::GraphicsDeviceManager manager(*game);
    manager.set_PreferredBackBufferWidth(width);
    manager.set_PreferredBackBufferHeight(height);
    manager.set_SynchronizeWithVerticalRetrace(false);
    manager.ApplyChanges();
    // Selecting a render target resets the scissor rectangle in XNA, so the scissor is set after
    // it.
    graphics::get_Device().SetRenderTarget(nullptr);
    graphics::get_Device().set_ScissorRectangle(fna::Rectangle{0, 0, width, height});
    return game;
}

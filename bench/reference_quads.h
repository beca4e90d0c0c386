#pragma once
// What the GUI frame benchmarks weigh their frames against: a white texture
// of their own, and the reference loop, the same number of quads sent
// straight through the shared sprite batch.

#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "persistence/texture_proxy.h"

#include <cstdint>
#include <memory>
#include <vector>

inline std::shared_ptr<TextureProxy> white_texture(int32_t size)
{
    auto proxy = std::make_shared<TextureProxy>();
    proxy->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), size, size, false, fna::SurfaceFormat::Color);
    proxy->texture->SetData(0, std::vector<uint8_t>(static_cast<size_t>(size * size * 4), 255));
    return proxy;
}

// One batch of quads of the given size, spread over the screen.
inline void draw_reference_quads(const std::shared_ptr<fna::Texture2D>& texture, int32_t quads, int32_t width, int32_t height)
{
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    for (int32_t i = 0; i < quads; ++i)
        batch.Draw(texture, fna::Rectangle{(i * 37) % 1800, (i * 53) % 1000, width, height}, fna::Color{255, 255, 255, 255});
    batch.End();
}

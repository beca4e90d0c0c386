#include "gui/gui_context.h"

namespace gui_context {

thread_local fna::SpriteBatch* spriteBatch = nullptr;
thread_local std::shared_ptr<fna::BlendState> currentBlending;

void init(fna::SpriteBatch& batch)
{
    spriteBatch = &batch;
}

void restart_batch(const std::shared_ptr<fna::BlendState>& state)
{
    spriteBatch->End();
    spriteBatch->Begin(fna::SpriteSortMode::Deferred, state, fna::SamplerState::LinearClamp(),
                       fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    currentBlending = state;
}

}  // namespace gui_context

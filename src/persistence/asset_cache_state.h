#pragma once
// Internal to the asset cache's implementation files: the state they share
// beyond the public interface. Not for use outside asset_cache*.cpp and
// background_loading*.cpp.

#include "persistence/texture_container.h"

#include <memory>
#include <vector>

namespace asset_cache::detail {

// The texture containers in index order; filled by init on the main thread
// before any loading thread exists, then only read.
std::vector<std::unique_ptr<TextureBigFile>>& textureBigFileArray();

// Adds width x height x 4 of a texture to the texture memory total (or
// subtracts it).
void account_texture_memory(int64_t bytes);

// Whether the main thread is inside the upload step of update_on_main_thread.
bool loading_texture_on_main_thread_in_update();

// One poll of a wait: the loading environment's 10 ms sleep, then its yield.
void poll_wait();

}  // namespace asset_cache::detail

#pragma once
// Background loading of the asset cache: before a screen or a stage is shown,
// everything its root assets need is brought into memory off the main
// thread. A start interrupts and drains any running load, then starts the
// resident thread "main assets loading", which
//   1. walks the dependency table from the roots (each identity once), loads
//      the sound banks it meets and queues shaders, fonts and textures;
//   2. unloads the cached textures that the walk did not reach (unless
//      unloadAssetsNotInUse was cleared);
//   3. reads the queued texture blobs in container and offset order while at
//      most textureLoadingMemoryBudget bytes are in flight, handing them to
//      two workers, "texture decompression thread 0" and "... 1", that
//      inflate them and read each one's texture levels off the device
//      (TextureProxy::read_content), each level straight into its final
//      buffer. In flight are the blobs read and not inflated and the textures
//      read and not uploaded, counted at the size each file declares (which
//      bounds its levels): the reader waits for room for the blob, then for
//      room for its inflated file unless no other texture is in flight, so
//      one texture larger than the budget (at most
//      raw_inflate::maxContentFileSize) still loads, alone;
//   4. ends when both workers have ended.
// The main thread turns the read textures into GPU textures in
// update_on_main_thread, handing their levels over without a copy: one per
// call, or, while
// canLoadMoreThanOneTexturePerFrame is set, until a check finds that 33 ms or
// more have passed since the call began. Shaders and fonts are loaded there
// too. An interruption stops the walk and the reader at their next step;
// everything already read is still inflated and uploaded.
//
// Time and threads: every wait is a poll of the loading environment's 10 ms
// sleep followed by its yield, the upload budget reads its milliseconds, and
// the loading thread and the workers are started through it. Tests replace
// the environment with set_loading_environment before any load starts, so
// that the threads take turns the test decides (tests/support/stepped_loading.h).
//
// Errors on the loading thread or a worker (a texture that no table lists,
// a blob that does not inflate, a content file the reader refuses) end in
// the crash report, as for every started thread. Threads: start_background_loading,
// active_wait_interrupt_background_loading, background_loading_finished,
// update_on_main_thread and get_IsLoading on the main thread only; the flags
// and counters from any thread.

#include "core/array.h"
#include "core/utils_threads.h"
#include "persistence/asset_id.h"
#include "framework/texture_content.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace asset_cache {

inline constexpr int32_t textureLoadingMemoryBudget = 8388608;

struct TextureToDecompress_s {
    std::string assetPath;
    Array<uint8_t> data;
    int64_t inflatedSize = 0;  // counted in the budget since the blob was read
};

struct TextureToPushOnGpu_s {
    std::string assetPath;
    fna::TextureContent data;
    int64_t inflatedSize = 0;  // counted in the budget until uploaded
};

// The flag arguments have no effect.
void start_background_loading(const Array<AssetId_s>& roots, bool flag);
void active_wait_interrupt_background_loading();
bool background_loading_finished();
void update_on_main_thread(bool flag);
bool get_IsLoading();

// Bytes of texture data in flight (blobs read and not inflated, inflated
// files not uploaded at their declared size), and the same in whole MiB
// (truncated).
int64_t get_textureLoadingUsedMemory();
int32_t get_TextureLoadingUsedMo();

bool get_canLoadMoreThanOneTexturePerFrame();
void set_canLoadMoreThanOneTexturePerFrame(bool value);
bool get_unloadAssetsNotInUse();
void set_unloadAssetsNotInUse(bool value);

// The steps, callable on their own.
void rec_load_dependencies(std::unordered_set<AssetId_s>& visited, const String& path, const Type* type,
                           bool ignoreNoDependencyAttribute);
void unload_assets_not_in_use();
void get_bigfile_info_for_compare(const std::string& path, int32_t& containerIndex, int64_t& position);
// -1, 0 or 1: container index first, blob position second.
int32_t texture_path_compare(const std::string& a, const std::string& b);
Array<uint8_t> read_texture_data_from_bigfile(const std::string& path, bool useBudget);
void decompress_thread_method();

// Whether the loading walk leaves out one dependency of the asset at
// `ownerPath` (the game leaves out the sprites of playable characters, which
// load with the player's choice). Called on the loading thread; empty leaves
// nothing out.
using DependencySkip =
    std::function<bool(const std::string& ownerPath, const Type* ownerType, const Type* dependencyType)>;
// Makes the rule of a background load, on the main thread as it starts (so it
// may read main-thread state and hand the loading thread a snapshot). The
// program installs it at start-up; by default nothing is left out.
extern std::function<DependencySkip()> makeDependencySkip;

struct LoadingEnvironment {
    std::function<int64_t()> milliseconds;  // a monotonic count
    std::function<void(int32_t milliseconds)> sleep;
    std::function<void()> yield;
    // utils::start_resident_thread when resident, else utils::start_thread.
    std::function<Thread(std::function<void()> body, std::string name, bool resident)> start_thread;
};
// The system's steady clock, sleep, yield and thread start.
LoadingEnvironment system_loading_environment();
// For tests: set only while no background load runs.
void set_loading_environment(LoadingEnvironment environment);

}  // namespace asset_cache

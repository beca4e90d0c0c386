/*
 * Carries the assets that a set of roots depends on through a chain of queues: the loading thread
 * walks, unloads and reads, two workers inflate, and the main thread uploads. A shared byte count
 * ties the ends together: the reader adds to it and waits on it, the uploads give bytes back.
 * While a load runs, the main thread therefore has to keep calling update_on_main_thread, or the
 * reader stalls. An abort flag stops the walk and the reader early while the later steps drain
 * what was already read, and a new load begins only after that drain.
 */
#include "persistence/background_loading.h"

#include "core/exceptions.h"
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_cache_state.h"
#include "persistence/data_container_inflater.h"
#include "persistence/texture_proxy.h"
#include "framework/platform_memory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace asset_cache {

std::function<DependencySkip()> makeDependencySkip = [] { return DependencySkip(); };

namespace {

// The rule of the walk under way: made on the main thread before the loading
// thread starts (and after the previous one ended), read by that thread.
DependencySkip walkSkip;

// With the system environment each poll sleeps 10 ms, so a stalled wait lasts at least 500 * 10 ms
// = 5 s before the reader goes ahead over the budget.
constexpr int32_t budgetWaitLimit = 500;
// Tested after an upload, never during one: if one ends 32 ms into the call, another still starts,
// and the call may end well past 33 ms.
constexpr int64_t uploadTimeBudgetMilliseconds = 33;

// Each list has its own lock, so a stage holds up only its neighbours. priorityLock must be
// recursive: background_loading_finished holds it while load_priority_graphics_assets takes it
// again on the same thread.
struct Queues {
    std::recursive_mutex priorityLock;
    std::vector<AssetId_s> priorityGraphicsAssetLoadingList;
    std::recursive_mutex texturePathLock;
    std::vector<std::string> texturePathLoadingList;
    std::mutex decompressLock;
    std::deque<TextureToDecompress_s> textureToDecompressList;
    std::mutex gpuLock;
    std::deque<TextureToPushOnGpu_s> textureToPushOnGpuList;
};

Queues& queues()
{
    static Queues instance;
    return instance;
}

std::atomic<int64_t> textureLoadingUsedMemory{0};
std::atomic<bool> textureReadFinished{false};
std::atomic<bool> unloadAssetsNotInUse{true};
// Set only for the length of active_wait_interrupt_background_loading. The workers do not look at
// it, so blobs already queued are still inflated.
std::atomic<bool> abordBackgroundLoading{false};
std::atomic<bool> isLoadingTextureOnMainThreadInUpdate{false};
std::atomic<bool> canLoadMoreThanOneTexturePerFrame{false};
// Main thread only.
Thread loadingThread;
// Loading thread only.
std::unordered_set<AssetId_s> assetNotInUseSet;

LoadingEnvironment& environment()
{
    static LoadingEnvironment instance = system_loading_environment();
    return instance;
}

template <class T>
bool contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Holds the lock while it loads, so a walk that wants to queue a shader or font waits until the
// list has been emptied.
void load_priority_graphics_assets()
{
    std::lock_guard lock(queues().priorityLock);
    auto& list = queues().priorityGraphicsAssetLoadingList;
    // Each is taken off before it loads: one that fails raises its error
    // once, and is not tried again by the next call (shutting the loading
    // thread down services these calls too, and would raise it again there).
    while (!list.empty()) {
        const AssetId_s id = list.front();
        list.erase(list.begin());
        load_asset(id, nullptr);
    }
}

void set_state(const std::string& path, AssetLoadingStateEnum value)
{
    const auto state = get_loading_state(AssetId_s(path, type_of<TextureProxy>()));
    std::lock_guard lock(state->lock);
    state->state = value;
}

// Waits while `bytes` more would take the texture data in flight over the
// budget, unless no more than `alone` bytes are in flight (alone < 0: wait
// whatever is in flight); gives up after budgetWaitLimit polls. Then counts
// the bytes.
void take_budget(int64_t bytes, int64_t alone)
{
    // Example: with 8000000 bytes in flight, 500000 more would make 8500000, over the budget of
    // 8388608, so the caller polls until enough is given back or the count is down to `alone`.
    int32_t tries = 0;
    while (textureLoadingUsedMemory.load() + bytes > textureLoadingMemoryBudget && textureLoadingUsedMemory.load() > alone) {
        detail::poll_wait();
        if (++tries == budgetWaitLimit) break;
    }
    // Counted even after giving up, because the bytes are subtracted later in any case. fetch_add
    // returns the old count, hence the second addition for the message.
    const int64_t used = textureLoadingUsedMemory.fetch_add(bytes) + bytes;
    if (tries == budgetWaitLimit) std::printf("TEXTURE BUDGET IS LOCKED UP: %lld\n", static_cast<long long>(used));
}

void read_queued_textures()
{
    std::lock_guard lock(queues().texturePathLock);
    auto& paths = queues().texturePathLoadingList;
    // Sorted by container and offset so that the reads move forward through each container. The
    // comparison throws for a path that no container lists.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string& a, const std::string& b) { return texture_path_compare(a, b) < 0; });
    for (const std::string& path : paths) {
        // Leaves the loop rather than the method: the flag below must still be set, or the workers
        // would never end.
        if (abordBackgroundLoading.load()) break;
        {
            const auto state = get_loading_state(AssetId_s(path, type_of<TextureProxy>()));
            std::lock_guard stateLock(state->lock);
            // Test and change happen under one lock, so a texture already on its way or loaded is
            // not claimed a second time.
            if (state->state != AssetLoadingStateEnum::none) continue;
            state->state = AssetLoadingStateEnum::textureDiskToMemory;
        }
        Array<uint8_t> data = read_texture_data_from_bigfile(path, true);
        const int64_t inflatedSize = raw_inflate::content_file_capacity(data);
        // The texture's own blob is already counted, so its length is what "alone" means here. A
        // blob of 2000000 bytes that declares 10000000 can never fit, but goes ahead once the
        // count is down to 2000000.
        take_budget(inflatedSize, data.Length());
        std::lock_guard decompressLock(queues().decompressLock);
        queues().textureToDecompressList.push_back({path, std::move(data), inflatedSize});
    }
    paths.clear();
    // Set after the last push. Earlier, a worker could find the list empty and leave while blobs
    // were still to come.
    textureReadFinished.store(true);
}

void loading_thread_body(const Array<AssetId_s>& roots)
{
    std::unordered_set<AssetId_s> visited;
    for (const AssetId_s& root : roots) rec_load_dependencies(visited, root.assetPath, root.type, false);

    // Only textures and sound banks are candidates; other cached types stay, reached or not.
    // Unloading comes before reading, so the old textures are released before new ones arrive.
    assetNotInUseSet.clear();
    for (const AssetId_s& id : get_cached_ids())
        if ((id.type == type_of<TextureProxy>() || is_sound_bank(id.type)) && !visited.contains(id))
            assetNotInUseSet.insert(id);
    if (unloadAssetsNotInUse.load()) unload_assets_not_in_use();

    // Must precede the start of the workers: a true left by the previous load would let them end
    // at the first empty list.
    textureReadFinished.store(false);
    const Thread workers[] = {
        environment().start_thread(decompress_thread_method, "texture decompression thread 0", false),
        environment().start_thread(decompress_thread_method, "texture decompression thread 1", false),
    };
    read_queued_textures();
    // The loading thread outlives its workers, so once it is no longer alive nothing more is added
    // to the decompression or GPU lists by this load.
    while (std::any_of(std::begin(workers), std::end(workers), [](const Thread& t) { return t.IsAlive(); }))
        detail::poll_wait();
}

// Keeps the upload flag and the budget right when an upload fails.
class UploadScope {
public:
    explicit UploadScope(int64_t bufferSize) : _bufferSize(bufferSize) { isLoadingTextureOnMainThreadInUpdate.store(true); }
    ~UploadScope()
    {
        textureLoadingUsedMemory.fetch_sub(_bufferSize);
        isLoadingTextureOnMainThreadInUpdate.store(false);
    }
    // A copy would give the same bytes back twice.
    UploadScope(const UploadScope&) = delete;
    UploadScope& operator=(const UploadScope&) = delete;

private:
    int64_t _bufferSize;
};

}  // namespace

bool detail::loading_texture_on_main_thread_in_update()
{
    return isLoadingTextureOnMainThreadInUpdate.load();
}

void detail::poll_wait()
{
    environment().sleep(10);
    environment().yield();
}

LoadingEnvironment system_loading_environment()
{
    // The members are given by position and must keep the order in which LoadingEnvironment
    // declares them.
    return LoadingEnvironment{
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        },
        [](int32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); },
        [] { std::this_thread::yield(); },
        [](std::function<void()> body, std::string name, bool resident) {
            return resident ? utils::start_resident_thread(std::move(body), std::move(name))
                            : utils::start_thread(std::move(body), std::move(name));
        },
    };
}

void set_loading_environment(LoadingEnvironment value)
{
    // A plain assignment without a lock: a thread that sleeps or polls through the environment
    // meanwhile would race with it.
    environment() = std::move(value);
}

int64_t get_textureLoadingUsedMemory()
{
    return textureLoadingUsedMemory.load();
}

int32_t get_TextureLoadingUsedMo()
{
    return static_cast<int32_t>(textureLoadingUsedMemory.load() / 1048576);
}

bool get_canLoadMoreThanOneTexturePerFrame()
{
    return canLoadMoreThanOneTexturePerFrame.load();
}

void set_canLoadMoreThanOneTexturePerFrame(bool value)
{
    canLoadMoreThanOneTexturePerFrame.store(value);
}

bool get_unloadAssetsNotInUse()
{
    return unloadAssetsNotInUse.load();
}

void set_unloadAssetsNotInUse(bool value)
{
    unloadAssetsNotInUse.store(value);
}

void start_background_loading(const Array<AssetId_s>& roots, bool)
{
    // The drain has to come before the reset below: items still in flight would later subtract
    // their bytes from a count already at zero. It also ends the thread that reads walkSkip.
    active_wait_interrupt_background_loading();
    textureLoadingUsedMemory.store(0);
    // The thread works on its own copy, so the caller may change its array after this returns.
    const Array<AssetId_s> rootsCopy = roots.clone();
    walkSkip = makeDependencySkip();
    loadingThread = environment().start_thread([rootsCopy] { loading_thread_body(rootsCopy); }, "main assets loading", true);
}

// Walks depth first; an identity is marked before its dependencies are followed, so cycles end and
// shared dependencies are handled once. With ignoreNoDependencyAttribute set, the walk itself
// loads and queues nothing and only fills `visited`.
void rec_load_dependencies(std::unordered_set<AssetId_s>& visited, const String& path, const Type* type,
                           bool ignoreNoDependencyAttribute)
{
    const bool onMainThread = utils::is_main_thread();
    // Off the main thread, each pending call returns here in turn, which unwinds the recursion
    // quickly. A walk on the main thread runs to its end.
    if (!onMainThread && (abordBackgroundLoading.load() || utils::ResidentThreadsShouldTerminate())) return;
    const AssetId_s id(path, type);
    if (!visited.insert(id).second) return;

    if (is_sound_bank(type)) {
        if (!ignoreNoDependencyAttribute) load_asset(id, nullptr);
        return;
    }
    if (is_xna_type(type)) {
        // Comes after the insertion into `visited`, so an asset that is already cached still
        // counts as reached and is not unloaded.
        if (ignoreNoDependencyAttribute || contains_asset(id)) return;
        // The main thread loads at once. Another thread only queues: textures for the reader,
        // other graphics assets for load_priority_graphics_assets.
        if (onMainThread) {
            load_asset(id, nullptr);
        } else if (type == type_of<TextureProxy>()) {
            std::lock_guard lock(queues().texturePathLock);
            auto& paths = queues().texturePathLoadingList;
            if (!contains(paths, path.str())) paths.push_back(path.str());
        } else {
            std::lock_guard lock(queues().priorityLock);
            if (!contains(queues().priorityGraphicsAssetLoadingList, id)) queues().priorityGraphicsAssetLoadingList.push_back(id);
        }
        return;
    }

    const Array<AssetId_s> dependencies = ignoreNoDependencyAttribute
                                              ? get_dependency_array_ignore_no_dependency_attribute(path.view_or_empty(), type)
                                              : get_dependency_array(path.view_or_empty(), type);
    if (dependencies.is_null()) return;
    // An empty std::function tests false here; calling it would throw.
    const bool mayLeaveOut = !ignoreNoDependencyAttribute && walkSkip;
    for (const AssetId_s& dependency : dependencies) {
        // A dependency left out is not marked visited, so its cached textures count as not in use
        // unless another path reaches them.
        if (mayLeaveOut && walkSkip(path.str(), type, dependency.type)) continue;
        rec_load_dependencies(visited, dependency.assetPath, dependency.type, ignoreNoDependencyAttribute);
    }
}

void unload_assets_not_in_use()
{
    // With nothing to unload, the collection and the version change are skipped too.
    if (assetNotInUseSet.empty()) return;
    for (const AssetId_s& id : assetNotInUseSet) unload(id.assetPath, id.type);
    assetNotInUseSet.clear();
    platform::full_garbage_collection();
    increment_version();
}

void get_bigfile_info_for_compare(const std::string& path, int32_t& containerIndex, int64_t& position)
{
    int32_t length = 0;
    if (!try_get_bigfile_info(path, containerIndex, position, length))
        throw Exception("Could not find texture " + path + " in any textures bigfile.");
}

// Container 0 at offset 900 sorts before container 1 at offset 100; offsets decide only within one
// container.
int32_t texture_path_compare(const std::string& a, const std::string& b)
{
    int32_t indexA = 0, indexB = 0;
    int64_t positionA = 0, positionB = 0;
    get_bigfile_info_for_compare(a, indexA, positionA);
    get_bigfile_info_for_compare(b, indexB, positionB);
    if (indexA != indexB) return indexA < indexB ? -1 : 1;
    if (positionA != positionB) return positionA < positionB ? -1 : 1;
    return 0;
}

Array<uint8_t> read_texture_data_from_bigfile(const std::string& path, bool useBudget)
{
    int32_t index = 0;
    LengthAndPos_s entry;
    if (!try_get_bigfile_info(path, index, entry.position, entry.length))
        throw Exception("Could not find texture " + path + " in any textures bigfile.");
    // Counted before the blob is read. The -1 means no exception for a lone texture, and whoever
    // uses up the blob must subtract its length again.
    if (useBudget) take_budget(entry.length, -1);
    return detail::textureBigFileArray()[static_cast<size_t>(index)]->read_blob(path, entry);
}

void decompress_thread_method()
{
    for (;;) {
        TextureToDecompress_s item;
        {
            std::lock_guard lock(queues().decompressLock);
            auto& list = queues().textureToDecompressList;
            if (!list.empty()) {
                item = std::move(list.front());
                list.pop_front();
            } else if (textureReadFinished.load()) {
                // The last push precedes the flag and needs the lock held here, so an empty list
                // together with a set flag means no blob can still arrive.
                return;
            }
        }
        // Null data means that nothing was taken. The wait runs after the lock is released, so the
        // reader can push meanwhile.
        if (item.data.is_null()) {
            detail::poll_wait();
            continue;
        }
        // The levels stay counted at the declared size the reader counted,
        // which bounds them, until the main thread has uploaded them.
        fna::TextureContent content = TextureProxy::read_content(item.assetPath, *raw_inflate::open_content_file(item.data));
        // Only the blob's share goes back. A blob of 1000000 bytes declaring 4000000 counts
        // 5000000 until here, 4000000 until its upload ends, then nothing.
        textureLoadingUsedMemory.fetch_sub(item.data.Length());
        item.data = Array<uint8_t>();
        // The state changes before the main thread can see the item, so it
        // never overwrites the state of an upload that already happened.
        set_state(item.assetPath, AssetLoadingStateEnum::textureWaitInMemory);
        std::lock_guard lock(queues().gpuLock);
        queues().textureToPushOnGpuList.push_back({item.assetPath, std::move(content), item.inflatedSize});
    }
}

void update_on_main_thread(bool)
{
    load_priority_graphics_assets();
    // The handle of an ended thread is dropped only here, so get_IsLoading stays true until an
    // update has run after the end.
    if (!loadingThread.is_null() && !loadingThread.IsAlive()) {
        utils::remove_resident_thread(loadingThread);
        loadingThread = nullptr;
    }
    const int64_t start = environment().milliseconds();
    do {
        TextureToPushOnGpu_s item;
        {
            // Held just long enough to take one item, so the workers can go on pushing during the
            // upload.
            std::lock_guard lock(queues().gpuLock);
            auto& list = queues().textureToPushOnGpuList;
            if (list.empty()) return;
            item = std::move(list.front());
            list.pop_front();
        }
        set_state(item.assetPath, AssetLoadingStateEnum::textureMemoryToGpu);
        UploadScope scope(item.inflatedSize);
        load_texture(item.assetPath, std::move(item.data));
        if (!canLoadMoreThanOneTexturePerFrame.load()) return;
    } while (environment().milliseconds() - start < uploadTimeBudgetMilliseconds);
}

bool background_loading_finished()
{
    // Tested first because a living reader may hold texturePathLock for its whole reading phase,
    // and blocking on it below would stop the uploads it may be waiting for.
    if (!loadingThread.is_null() && loadingThread.IsAlive()) return false;
    {
        std::lock_guard lock(queues().decompressLock);
        if (!queues().textureToDecompressList.empty()) return false;
    }
    {
        std::lock_guard lock(queues().gpuLock);
        if (!queues().textureToPushOnGpuList.empty()) return false;
    }
    std::lock_guard priorityLock(queues().priorityLock);
    std::lock_guard pathLock(queues().texturePathLock);
    // More than a query: it loads the queued shaders and fonts, so an error from one of them can
    // surface here.
    load_priority_graphics_assets();
    return queues().texturePathLoadingList.empty();
}

void active_wait_interrupt_background_loading()
{
    // Stays set until everything has drained; cleared sooner, a walk or reader not yet stopped
    // would carry on.
    abordBackgroundLoading.store(true);
    while (!background_loading_finished()) {
        update_on_main_thread(false);
        environment().yield();
        // The reader holds this lock for its whole reading phase; waiting for
        // it here would stop the uploads that free the budget it may wait for.
        std::unique_lock lock(queues().texturePathLock, std::try_to_lock);
        // Drops the paths that the walk queued but nobody has read.
        if (lock.owns_lock()) queues().texturePathLoadingList.clear();
    }
    abordBackgroundLoading.store(false);
}

bool get_IsLoading()
{
    // A non-null handle covers the walk, the reading and the inflating; the GPU list below covers
    // textures still waiting once the handle is gone.
    if (!loadingThread.is_null()) return true;
    std::lock_guard lock(queues().gpuLock);
    return !queues().textureToPushOnGpuList.empty();
}

}  // namespace asset_cache

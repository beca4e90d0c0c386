// The asset cache's memory report.

#include "persistence/asset_cache.h"

#include "persistence/background_loading.h"
#include "sound_engine/wwise_native.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace asset_cache {

namespace {

// Resident memory of the whole process, from the kernel's account.
int64_t process_resident_bytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

std::string format_memory(int64_t bytes)
{
    const int64_t millions = bytes / 1000000;  // truncates toward zero
    const std::string digits = std::to_string(millions < 0 ? -millions : millions);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return millions < 0 ? "-" + grouped : grouped;
}

std::string format_memory_trace(const MemoryFigures& f)
{
    // Texture data in flight is heap memory too; the managed lines leave it
    // out so that it is not counted twice.
    const int64_t managedNoStreams = f.managed - f.textureStreams;
    const int64_t untracked = f.total - f.managed - f.textures - f.sound;
    return "Total: " + format_memory(f.total) + "\n" +
           "Texture Loading Streams: " + format_memory(f.textureStreams) + "\n" +
           "Managed (no texture streams): " + format_memory(managedNoStreams) + "\n" +
           "Textures: " + format_memory(f.textures) + "\n" +
           "Wwise: " + format_memory(f.sound) + "\n" +
           "Untracked: " + format_memory(untracked) + "\n" +
           "Untracked+Managed (no texture streams): " + format_memory(untracked + managedNoStreams) + "\n";
}

std::string get_memory_trace()
{
    MemoryFigures figures;
    figures.total = process_resident_bytes();
    figures.managed = static_cast<int64_t>(mallinfo2().uordblks);
    figures.textureStreams = get_textureLoadingUsedMemory();
    figures.textures = get_TotalTextureMemory();
    figures.sound = Wwise::native_wwise_get_total_memory();
    return format_memory_trace(figures);
}

}  // namespace asset_cache

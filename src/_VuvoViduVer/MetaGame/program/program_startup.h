#pragma once
// The program's start-up and shutdown around the framework loop.
//
// initialize: the window-resizing workaround variable, the handlers through
// which the sound and rumble layers reach the program's links (music cues,
// pads of local players), the store client, the settings and save game read
// and written back, the GPU compute library
// probe ("High-Perf GPU": "Found opencl.dll", "opencl.dll not found", or with
// "-safe" "Detection skipped due to -safe argument."; the library is
// libOpenCL.so.1 here, kept loaded while the window and device are made),
// the framework host (startup as update, shutdown as end of run), the shared
// sprite batch; initStep becomes quickInit.
//
// startup: the update callback until start-up ends. Each call performs the
// step initStep names and advances when it is done, one step per frame:
//   quickInit    nothing;
//   assetCache   raises a full-screen window, reads every data asset, the
//                dependency table and the texture tables (asset_cache::init),
//                titles the window, starts the online layer, installs the
//                draw callback;
//   wwise        the sound engine;
//   preLoading   background loading of the root asset and its dependencies,
//                several textures a frame allowed;
//   loading      the cache's main-thread work until that loading finished,
//                then the permission is withdrawn;
//   overAndOut   the first game reset (the intro videos), and the program's
//                update becomes the update callback.
// Every call then sleeps 10 ms (startupSleep) and yields; once initStep is
// past assetCache it also titles the window again. Each step logs a line.
//
// shutdown: the sound engine, the online layer, the store client, the asset
// loading (stop_asset_loading); finally the framework loop is asked to stop.
//
// stop_asset_loading: the asset cache, then the resident threads, servicing
// the cache's main-thread work while they stop. It never raises: an asset
// that fails to load then (one the frame that failed asked for, say) is a
// warning in the log ("Shutdown"), and the stopping goes on.
//
// Threads: the main thread only.

#include "_VuvoViduVer/MetaGame/program/program_arguments.h"

#include <cstdint>
#include <functional>

namespace program {

extern std::function<void(int32_t milliseconds)> startupSleep;

void initialize(const ProgramArguments& arguments);
void startup();
void shutdown();
void stop_asset_loading();

}  // namespace program

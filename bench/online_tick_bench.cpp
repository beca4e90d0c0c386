// One online logic tick of a host with one local and three scripted remote
// players (the receive with the store service, the lockstep schedule, one
// input message serialised and sent, the step). Reference: one
// serialise-and-read of the same input message (22 inputs) in the same run.
// Goal: the tick within 6x of it. "allocations" counts the tick's heap
// allocations (one message, its list and the serialised bytes).
// Latest (a loaded machine): about 4x; about 59 allocations a tick, most of
// them the message, the three per-peer envelopes (each names its
// destination, so each peer's bytes differ) and the store's member lists.
// An offline step allocates nothing over 36000 frames.

#include "bench_fixture.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/online_messages.h"
#include "support/alloc_counter.h"
#include "support/online_host_fixture.h"

#include <benchmark/benchmark.h>

namespace {

test_support::ScriptedOnlineGame& game()
{
    static test_support::ScriptedOnlineGame& instance = bench_fixture::kept<test_support::ScriptedOnlineGame>();
    return instance;
}

void BM_OnlineTick_OneLocalThreeRemote(benchmark::State& state)
{
    test_support::ScriptedOnlineGame& online = game();
    uint64_t allocations = 0;
    for (auto _ : state) {
        online.remote_tick();
        AllocationCounter counter;
        online.local_tick();
        allocations += counter.count();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OnlineTick_OneLocalThreeRemote)->Iterations(20000);

void BM_OnlineInputMessage_SerialiseAndRead(benchmark::State& state)
{
    game();
    auto message = std::make_shared<online::PlayerInputContextArrayMessage>();
    for (int i = 0; i < 22; ++i) message->inputArray.Add({static_cast<uint8_t>(i), 1});
    message->firstFrameId = 79;
    message->sentTimestamp = 123456789;
    const Object boxed = box(std::static_pointer_cast<online::NetworkMessage>(message));
    for (auto _ : state) {
        const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(boxed);
        benchmark::DoNotOptimize(reflection::bin_deserialize(bytes, type_of<std::shared_ptr<online::NetworkMessage>>()));
    }
}
BENCHMARK(BM_OnlineInputMessage_SerialiseAndRead);

}  // namespace

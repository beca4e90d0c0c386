// Cut-scene video cost per frame of a 1280 x 720 video: our whole path
// (TheoraReader's demuxing and decoding, the BT.601 conversion to RGBA and
// the upload into a Texture2D) next to libtheora's bare decode of the same
// packets from memory, in the same run. The ratio is the figure to watch: the
// whole path should stay within 1.5x of the bare decode. The "allocs" counter
// is the allocations per frame after the first of each pass (should be 0).

#include "framework/framework_texture.h"
#include "framework/ogv_writer.h"
#include "framework/theora_reader.h"
#include "framework/ycbcr_to_rgba.h"
#include "support/alloc_counter.h"

#include <benchmark/benchmark.h>

#include <theora/theoradec.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t frameCount = 30;

// Moving gradients and bars: content that costs the decoder about what a
// cut-scene does.
const std::string& video_bytes()
{
    static const std::string bytes = [] {
        fna::OgvSpec spec;
        spec.pictureWidth = 1280;
        spec.pictureHeight = 720;
        spec.frameCount = frameCount;
        spec.color = [](int32_t frame, uint32_t x, uint32_t y) {
            const uint32_t band = ((x + static_cast<uint32_t>(frame) * 8) / 64 + y / 48) % 3;
            return fna::Rgb{static_cast<uint8_t>(x / 5 + band * 40), static_cast<uint8_t>(y / 3 + frame * 3),
                       static_cast<uint8_t>((x ^ y) & 0xFF)};
        };
        return ogv_bytes(spec);
    }();
    return bytes;
}

std::shared_ptr<Stream> video_stream()
{
    const std::string& bytes = video_bytes();
    Array<uint8_t> array(static_cast<int32_t>(bytes.size()));
    std::memcpy(array.data(), bytes.data(), bytes.size());
    return std::make_shared<MemoryStream>(array);
}

// The Theora stream's packets, demuxed once, and the decoder set-up of its headers.
struct Packets {
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    std::vector<std::vector<unsigned char>> data;
    std::vector<ogg_packet> packets;

    Packets()
    {
        th_info_init(&info);
        th_comment_init(&comment);
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        const std::string& bytes = video_bytes();
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
        ogg_stream_state stream;
        bool started = false;
        ogg_page page;
        while (ogg_sync_pageout(&sync, &page) == 1) {
            if (!started) {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                started = true;
            }
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) continue;
                data.emplace_back(packet.packet, packet.packet + packet.bytes);
                packets.push_back(packet);
            }
        }
        for (size_t i = 0; i < packets.size(); ++i) packets[i].packet = data[i].data();
        ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

void BM_VideoBareTheoraDecode(benchmark::State& state)
{
    static Packets source;
    th_ycbcr_buffer frame;
    for (auto _ : state) {
        th_dec_ctx* decoder = th_decode_alloc(&source.info, source.setup);
        for (ogg_packet& packet : source.packets) {
            ogg_int64_t granule = -1;
            th_decode_packetin(decoder, &packet, &granule);
            th_decode_ycbcr_out(decoder, frame);
        }
        benchmark::DoNotOptimize(frame[0].data);
        th_decode_free(decoder);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.packets.size()));
}
BENCHMARK(BM_VideoBareTheoraDecode)->Unit(benchmark::kMillisecond);

void BM_VideoDecodeConvertUpload(benchmark::State& state)
{
    video_bytes();
    fna::GraphicsDevice device;
    fna::Texture2D texture(device, 1280, 720, false, fna::SurfaceFormat::Color);
    std::vector<uint8_t> pixels(1280 * 720 * 4);
    uint64_t allocationsAfterFirst = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        TheoraReader reader(video_stream());
        reader.next_frame();
        ycbcr_to_rgba(reader.frame(), reader.info(), pixels);
        texture.SetData(0, pixels);
        AllocationCounter counter;
        while (reader.next_frame()) {
            ycbcr_to_rgba(reader.frame(), reader.info(), pixels);
            texture.SetData(0, pixels);
            ++frames;
        }
        allocationsAfterFirst += counter.count();
        frames += 1;
    }
    state.SetItemsProcessed(frames);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocationsAfterFirst), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VideoDecodeConvertUpload)->Unit(benchmark::kMillisecond);

}  // namespace

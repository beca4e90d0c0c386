#pragma once
// A logical Ogg stream that looks like Vorbis to anyone reading its first
// packet, interleaved with a test video (fna::OgvSpec::otherStream) so the
// video reader's skipping of other streams is exercised.

#include "framework/ogv_writer.h"

#include <ogg/ogg.h>

class VorbisLookalikeStream : public fna::OgvInterleavedStream {
public:
    VorbisLookalikeStream();
    ~VorbisLookalikeStream() override;
    VorbisLookalikeStream(const VorbisLookalikeStream&) = delete;
    VorbisLookalikeStream& operator=(const VorbisLookalikeStream&) = delete;

    void write_start(std::string& out) override;
    void write_frame(std::string& out, int32_t frame) override;

private:
    void packet(const std::string& bytes, bool first);
    void flush(std::string& out);

    ogg_stream_state _stream{};
    int64_t _packets = 0;
};

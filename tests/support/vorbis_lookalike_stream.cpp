/*
 * Wraps made-up packets in Ogg pages and appends them to the caller's string. write_start must
 * come first, since it writes the packet that begins the stream.
 */
#include "support/vorbis_lookalike_stream.h"

VorbisLookalikeStream::VorbisLookalikeStream()
{
    ogg_stream_init(&_stream, 0x5151);
}

VorbisLookalikeStream::~VorbisLookalikeStream()
{
    ogg_stream_clear(&_stream);
}

void VorbisLookalikeStream::write_start(std::string& out)
{
    // The explicit length 7 covers the type byte and "vorbis"; 23 filler bytes bring the packet to
    // 30.
    packet(std::string("\x01vorbis", 7) + std::string(23, '\x02'), true);
    flush(out);
}

void VorbisLookalikeStream::write_frame(std::string& out, int32_t frame)
{
    packet(std::string(300, static_cast<char>(frame)), false);
    flush(out);
}

void VorbisLookalikeStream::packet(const std::string& bytes, bool first)
{
    ogg_packet op{};
    op.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    op.bytes = static_cast<long>(bytes.size());
    op.b_o_s = first ? 1 : 0;
    // Incremented before packetno reads it: the first frame gets position 1024 and number 1, after
    // the start packet's 0 and 0.
    op.granulepos = first ? 0 : ++_packets * 1024;
    op.packetno = _packets;
    ogg_stream_packetin(&_stream, &op);
}

void VorbisLookalikeStream::flush(std::string& out)
{
    ogg_page page;
    while (ogg_stream_flush(&_stream, &page) > 0) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

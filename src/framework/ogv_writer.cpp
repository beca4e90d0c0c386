/*
 * Encodes generated pictures as a Theora video in an Ogg container, built in memory and optionally
 * written to a file. Header packets come first, then each frame is coloured through spec.color,
 * converted to YCbCr, encoded and paged out. A second stream can be interleaved: it is called
 * after the first video page and again after each frame.
 */
#include "framework/ogv_writer.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fna {
namespace {

uint8_t clamp_byte(double value)
{
    // Adding 0.5 makes the truncating cast round: 127.6 becomes 128.1 and then 128.
    return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

void append_page(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

void flush_pages(std::string& out, ogg_stream_state& stream)
{
    // Flushing also forces out a partly filled page, whereas ogg_stream_pageout waits until enough
    // data has gathered.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) append_page(out, page);
}

void write_ready_pages(std::string& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) > 0) append_page(out, page);
}

}  // namespace

std::string ogv_bytes(const OgvSpec& spec)
{
    th_info info;
    th_info_init(&info);
    // Theora frames are multiples of 16 in size: an offset of 4 and a width of 100 give (104 + 15)
    // & ~15 = 112.
    info.frame_width = (spec.pictureX + spec.pictureWidth + 15) & ~15u;
    info.frame_height = (spec.pictureY + spec.pictureHeight + 15) & ~15u;
    info.pic_width = spec.pictureWidth;
    info.pic_height = spec.pictureHeight;
    info.pic_x = spec.pictureX;
    info.pic_y = spec.pictureY;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = spec.format;
    info.target_bitrate = 0;
    info.quality = spec.quality;
    info.fps_numerator = spec.framesPerSecond;
    info.fps_denominator = 1;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) throw std::runtime_error("the encoder refused the video settings");

    std::string out;
    ogg_stream_state stream;
    // The second argument is the stream's serial number; another stream in the same file needs a
    // different one.
    ogg_stream_init(&stream, 0x7e0a);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            flush_pages(out, stream);  // the first header alone on the stream's first page
            // Ogg wants the first pages of all streams before any other page, so the other stream
            // starts here, ahead of the remaining video headers.
            if (spec.otherStream) spec.otherStream->write_start(out);
            first = false;
        }
    }
    // Ends the header pages, so that the first frame begins on a fresh page.
    flush_pages(out, stream);

    // 4:4:4 keeps full chroma, 4:2:0 halves it both ways, and the remaining case halves only the
    // width.
    const uint32_t xShift = spec.format == TH_PF_444 ? 0 : 1;
    const uint32_t yShift = spec.format == TH_PF_420 ? 1 : 0;
    std::vector<uint8_t> planes[3];
    th_ycbcr_buffer buffer;
    for (int plane = 0; plane < 3; ++plane) {
        const uint32_t width = plane == 0 ? info.frame_width : info.frame_width >> xShift;
        const uint32_t height = plane == 0 ? info.frame_height : info.frame_height >> yShift;
        planes[plane].assign(static_cast<size_t>(width) * height, 128);
        // The buffer points into the vectors, so they must not be resized while frames are
        // encoded.
        buffer[plane] = {static_cast<int>(width), static_cast<int>(height), static_cast<int>(width), planes[plane].data()};
    }
    for (int32_t frame = 0; frame < spec.frameCount; ++frame) {
        for (uint32_t y = 0; y < info.frame_height; ++y) {
            for (uint32_t x = 0; x < info.frame_width; ++x) {
                // Pixels outside the picture repeat its nearest edge, so spec.color is asked only
                // for picture coordinates. With offset 4 and width 100, x = 0 gives px 0 and x =
                // 111 gives px 99.
                const uint32_t px = std::clamp(x, spec.pictureX, spec.pictureX + spec.pictureWidth - 1) - spec.pictureX;
                const uint32_t py = std::clamp(y, spec.pictureY, spec.pictureY + spec.pictureHeight - 1) - spec.pictureY;
                const Rgb c = spec.color(frame, px, py);
                // BT.601 video range: black gives 16 and white 235.
                planes[0][y * info.frame_width + x] = clamp_byte(16 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256);
                // Chroma is taken from the top-left pixel of each block, not averaged.
                if ((x & ((1u << xShift) - 1)) == 0 && (y & ((1u << yShift) - 1)) == 0) {
                    const size_t chroma = (y >> yShift) * (info.frame_width >> xShift) + (x >> xShift);
                    planes[1][chroma] = clamp_byte(128 + (-37.945 * c.r - 74.494 * c.g + 112.439 * c.b) / 256);
                    planes[2][chroma] = clamp_byte(128 + (112.439 * c.r - 94.154 * c.g - 18.285 * c.b) / 256);
                }
            }
        }
        // The packets are drained after each frame. The flag is true only for the final frame and
        // marks the stream's last packet.
        th_encode_ycbcr_in(encoder, buffer);
        while (th_encode_packetout(encoder, frame + 1 == spec.frameCount, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        write_ready_pages(out, stream);
        if (spec.otherStream) spec.otherStream->write_frame(out, frame);
    }
    flush_pages(out, stream);

    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

void write_ogv_file(const std::string& path, const OgvSpec& spec)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = ogv_bytes(spec);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open also fails the write, so this one check covers both.
    if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace fna

/*
 * Demultiplexes an Ogg source and decodes its first Theora stream frame by frame. The constructor
 * reads the headers, checks them, creates the decoder and counts the frames, in that order, as
 * each step needs the one before. Afterwards next_frame pulls packets from the stream state, which
 * read_page refills from the source. The sync state and the current page are shared by header
 * reading and decoding, while counting uses a sync state of its own.
 */
#include "framework/theora_reader.h"

#include "core/exceptions.h"

#include <algorithm>

namespace {

// Large reads: libogg moves the unread part of its buffer to the front on each
// read, so small reads of big pages cost a copy of the page per read.
constexpr int32_t readSize = 64 * 1024;
// The last page of a file sits in its last 64 KiB; the tail is read first.
constexpr int64_t tailSize = 256 * 1024;

}  // namespace

TheoraReader::TheoraReader(std::shared_ptr<Stream> source) : _source(std::move(source))
{
    if (!_source) throw ArgumentNullException("source");
    ogg_sync_init(&_sync);
    th_info_init(&_info);
    th_comment_init(&_comment);
    try {
        read_headers();
        check_limits();
        _decoder = th_decode_alloc(&_info, _setup);
        if (_decoder == nullptr) throw FormatException("The video headers are not valid.");
        _frameCount = count_frames();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the partly built
        // state is freed here.
        release();
        throw;
    }
}

TheoraReader::~TheoraReader()
{
    release();
}

void TheoraReader::release()
{
    if (_decoder) th_decode_free(_decoder);
    _decoder = nullptr;
    th_setup_free(_setup);
    _setup = nullptr;
    th_comment_clear(&_comment);
    th_info_clear(&_info);
    // The stream state is initialised only once a Theora stream was adopted, hence the flag.
    if (_haveTheoraStream) ogg_stream_clear(&_theora);
    _haveTheoraStream = false;
    ogg_sync_clear(&_sync);
}

// Leaves the next page of any logical stream in _page; callers must compare serial numbers. It
// returns false when the source gives no more bytes.
bool TheoraReader::read_page()
{
    while (ogg_sync_pageout(&_sync, &_page) != 1) {
        char* buffer = ogg_sync_buffer(&_sync, readSize);
        if (buffer == nullptr) throw IOException("Could not read the video.");
        const int32_t read = _source->Read(reinterpret_cast<uint8_t*>(buffer), 0, readSize);
        if (read <= 0) return false;
        ogg_sync_wrote(&_sync, read);
        _bytesRead += read;
    }
    return true;
}

void TheoraReader::read_headers()
{
    for (;;) {
        if (_haveTheoraStream) {
            ogg_packet packet;
            const int got = ogg_stream_packetout(&_theora, &packet);
            if (got < 0) throw FormatException("The video headers are not valid.");
            if (got > 0) {
                const int header = th_decode_headerin(&_info, &_comment, &_setup, &packet);
                if (header < 0) throw FormatException("The video headers are not valid.");
                if (header == 0) {
                    // The first frame's packet: kept for next_frame, which reads
                    // it before the stream takes another page.
                    _firstDataPacket = packet;
                    _firstDataPacketPending = true;
                    return;
                }
                continue;
            }
        }
        // Bounds the search through a source without a usable Theora stream. The test comes before
        // each page, so the count may pass the limit by what one page search reads.
        if (_bytesRead > maxHeaderBytes || !read_page()) throw FormatException("Not a Theora video.");
        if (!_haveTheoraStream && ogg_page_bos(&_page)) {
            // A new logical stream: keep it when its first packet is a Theora header.
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&_page));
            ogg_stream_pagein(&candidate, &_page);
            ogg_packet packet;
            // Peeking lets the packet be tested while it stays queued; it is taken off only once
            // the stream is adopted.
            if (ogg_stream_packetpeek(&candidate, &packet) == 1 &&
                th_decode_headerin(&_info, &_comment, &_setup, &packet) > 0) {
                ogg_stream_packetout(&candidate, &packet);
                // A plain structure copy hands over the candidate's buffers, so the candidate must
                // not be cleared on this path.
                _theora = candidate;
                _haveTheoraStream = true;
            } else {
                ogg_stream_clear(&candidate);
            }
        } else if (_haveTheoraStream && ogg_page_serialno(&_page) == _theora.serialno) {
            ogg_stream_pagein(&_theora, &_page);
        }
    }
}

// Runs before th_decode_alloc, whose buffers grow with the coded frame size taken from the file.
void TheoraReader::check_limits() const
{
    if (_info.frame_width > maxFrameSide || _info.frame_height > maxFrameSide)
        throw FormatException("The video frame is too large.");
    if (_info.pic_width == 0 || _info.pic_height == 0) throw FormatException("The video picture is empty.");
    if (_info.fps_numerator == 0 || _info.fps_denominator == 0) throw FormatException("The video frame rate is not valid.");
}

// Scans pages from start to the end and returns the video's last granule position, or -1 if there
// is none. Its own sync state leaves the read-ahead in _sync intact, but the source's position is
// moved and the caller must restore it.
ogg_int64_t TheoraReader::last_granule_from(int64_t start)
{
    ogg_int64_t last = -1;
    ogg_sync_state pages;
    ogg_sync_init(&pages);
    _source->set_Position(start);
    for (;;) {
        ogg_page page;
        // Start may fall in the middle of a page; pageseek then skips to the next capture pattern.
        const long found = ogg_sync_pageseek(&pages, &page);
        if (found > 0) {
            // A position of -1 marks a page on which no packet ends, so it says nothing about the
            // frame count.
            if (ogg_page_serialno(&page) == _theora.serialno && ogg_page_granulepos(&page) >= 0)
                last = ogg_page_granulepos(&page);
        } else if (found == 0) {
            char* buffer = ogg_sync_buffer(&pages, readSize);
            const int32_t read = buffer ? _source->Read(reinterpret_cast<uint8_t*>(buffer), 0, readSize) : 0;
            if (read <= 0) break;
            ogg_sync_wrote(&pages, read);
        }  // found < 0: bytes skipped up to the next page
    }
    ogg_sync_clear(&pages);
    return last;
}

int64_t TheoraReader::count_frames()
{
    if (!_source->CanSeek()) throw IOException("The video stream cannot seek.");
    const int64_t resume = _source->Position();
    // A file of 1,048,576 bytes is scanned from 786,432; one shorter than the tail from 0.
    const int64_t tailStart = std::max<int64_t>(0, _source->Length() - tailSize);
    ogg_int64_t lastGranule = last_granule_from(tailStart);
    // The tail may hold only another stream's pages, so the whole file is scanned before giving
    // up.
    if (lastGranule < 0 && tailStart > 0) lastGranule = last_granule_from(0);
    // Back to just after the bytes already in _sync, so that the next read continues without a
    // gap.
    _source->set_Position(resume);
    // th_granule_frame counts from 0: a last frame of index 89 means 90 frames.
    const int64_t frames = lastGranule < 0 ? 0 : th_granule_frame(_decoder, lastGranule) + 1;
    if (frames <= 0) throw FormatException("The video holds no frame.");
    return frames;
}

bool TheoraReader::next_frame()
{
    ogg_packet packet;
    for (;;) {
        // The packet's bytes lie in the stream state's buffer, so it must be used before another
        // page goes in.
        if (_firstDataPacketPending) {
            packet = _firstDataPacket;
            _firstDataPacketPending = false;
            break;
        }
        const int got = ogg_stream_packetout(&_theora, &packet);
        if (got > 0) break;
        if (got < 0) continue;  // a hole in the data: go on with what follows
        if (!read_page()) return false;
        if (ogg_page_serialno(&_page) == _theora.serialno) ogg_stream_pagein(&_theora, &_page);
    }
    ogg_int64_t granule = -1;
    const int result = th_decode_packetin(_decoder, &packet, &granule);
    // TH_DUPFRAME is a success: the packet repeats the previous picture and still counts as a
    // frame.
    if (result != 0 && result != TH_DUPFRAME) throw FormatException("A video frame could not be decoded.");
    _frameIndex = granule >= 0 ? th_granule_frame(_decoder, granule) : _frameIndex + 1;
    // Fills _frame with pointers into the decoder's own buffers, so the planes hold this picture
    // only until the next packet is decoded.
    th_decode_ycbcr_out(_decoder, _frame);
    return true;
}

#pragma once
// raw_deflate: compresses bytes into one raw deflate stream (no zlib or gzip
// header, no trailer; zlib window bits -15), the form every compressed file
// of the data folder takes and RawInflateStream reads back
// (data_container_inflater.h). The game never compresses at run time; the
// data folder tool and the writers of the containers do.
//
// `level` is zlib's compression level (0 stores, 9 packs hardest, 6 is zlib's
// default balance). zlib takes at most 4 GiB in one call, so more data than
// that raises IOException "Could not compress more than 4294967295 bytes at
// once." (the game's containers hold far less); a failure of zlib itself
// (an invalid level, memory) raises IOException "Could not compress: " +
// zlib's reason.
//
// Cost: one zlib compressor (about 256 KB) for the call and an output buffer
// of zlib's bound for the input, cut down to the stream's size. Any thread.

#include <cstdint>
#include <vector>

std::vector<uint8_t> raw_deflate(const std::vector<uint8_t>& data, int level = 6);

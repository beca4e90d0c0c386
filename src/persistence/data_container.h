#pragma once
// The data asset container "bigfile": one raw deflate stream which, inflated,
// holds an Int32 entry count and then per entry a type name, an asset path
// (both length-prefixed UTF-8 strings), an Int32 payload length and the
// payload (one protobuf-encoded record). Bytes after the last entry are never
// read.
//
// read_entries hands each entry to onEntry in file order, as soon as it is
// read; an error (early end, a bad string count, a negative length, an
// inflate error, or whatever onEntry raises) stops the reading and
// propagates, the entries handed over so far staying with the caller. The
// count is not trusted for any allocation: a claim of more entries than the
// data holds fails at the early end.
//
// read_data_asset_container opens "bigfile" in the data folder read-only and
// closes it on every path out.
//
// Cost: one inflater over the whole file, read front to back; each payload
// gets its own buffer. Threads: start-up, main thread.

#include "core/array.h"
#include "core/stream.h"

#include <functional>
#include <memory>
#include <string>

namespace data_container {

inline constexpr const char* dataAssetContainerName = "bigfile";

struct Entry {
    std::string typeName;
    std::string assetPath;
    Array<uint8_t> payload;
};

using EntryAction = std::function<void(Entry& entry)>;

// From an already inflated stream.
void read_entries(Stream& inflated, const EntryAction& onEntry);
void read_data_asset_container(const EntryAction& onEntry);

}  // namespace data_container

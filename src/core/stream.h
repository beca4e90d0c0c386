#pragma once
// Stream: a readable sequence of bytes with a position, as the content readers,
// the data containers and the record decoders consume it. MemoryStream reads
// from bytes held in memory; FileStream reads an open file. Every read path of
// the program that accepts "a stream" takes a std::shared_ptr<Stream>, so the
// one who opens a stream and the one who closes it can differ (the content
// manager's stream slot hands a stream from the caller to the reader).
//
// Reading a closed stream raises InvalidOperationException; Close is allowed
// any number of times and releases the file handle at once. Read returns fewer
// bytes than asked only at the end of the stream. Seeking outside 0..Length or
// on a stream that cannot seek is an error, never silent.
//
// Cost: MemoryStream reads are a copy; FileStream reads go straight to the
// file (no buffering of our own, the C library buffers). Not synchronised: one
// thread at a time per stream (callers that share one lock around it).

#include "core/array.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    // Length and position in bytes; only for streams that can seek.
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual void set_Position(int64_t position) = 0;
    // Reads up to count bytes into buffer[offset..]; returns how many were read,
    // 0 only at the end of the stream.
    virtual int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) = 0;
    virtual void Close() = 0;

    // The most bytes the stream can still give: what is left before Length()
    // on a stream that can seek; a stream that cannot seek says its bound
    // when it has one, else nothing. Readers reserve room for a count read
    // from the data only within this bound, so a hostile count never
    // reserves more than the stream could fill.
    virtual std::optional<int64_t> max_remaining() const;
    // The next byte, or -1 at the end of the stream.
    int32_t ReadByte();
    // Reads exactly count bytes or raises IOException at the end of the stream.
    void read_exactly(uint8_t* buffer, int32_t count);
};

// Reads a byte array without copying it; the array is shared, not owned: later
// changes to its elements are seen by the stream. A missing array raises
// ArgumentNullException ("buffer").
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(Array<uint8_t> bytes);

    bool CanRead() const override { return !_closed; }
    bool CanSeek() const override { return !_closed; }
    int64_t Length() const override;
    int64_t Position() const override;
    void set_Position(int64_t position) override;
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
    void Close() override;

private:
    void check_open() const;

    Array<uint8_t> _bytes;
    int32_t _length = 0;
    int32_t _position = 0;
    bool _closed = false;
};

// A file opened for reading only; other readers may open it at the same time.
// A missing file raises FileNotFoundException "Could not find file '<path>'.",
// a missing folder DirectoryNotFoundException "Could not find a part of the
// path '<path>'.", any other failure IOException.
class FileStream final : public Stream {
public:
    explicit FileStream(const std::string& path);
    ~FileStream() override;

    bool CanRead() const override { return _file != nullptr; }
    bool CanSeek() const override { return _file != nullptr; }
    int64_t Length() const override;
    int64_t Position() const override;
    void set_Position(int64_t position) override;
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
    void Close() override;

    const std::string& Name() const { return _path; }

private:
    std::FILE* open_file() const;

    std::string _path;
    std::FILE* _file = nullptr;
};

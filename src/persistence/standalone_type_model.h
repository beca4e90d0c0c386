#pragma once
// StandaloneTypeModel: the serializer's type model. A table from every
// persisted type to a key (a registered subclass has its family root's key)
// and a dispatch from a key to the generated writer and reader of that root
// (persistence/proto_pairs.h, driven by the root's descriptor), plus the three top-level operations that the
// program installs into the reflection layer: write a record, read a record,
// clone a record.
//
// Objects travel as Object (persistence/type.h): a class record is the
// instance itself; a value record, an enumeration or a dictionary entry
// (KeyValue_s<K,V>) is a boxed copy. A message is written bare: no key, no
// field header, no length, no end marker.
//
// The table is filled at start-up, before any other thread serialises, by
// register_schema_proto_types() (schema/schema_types.h) through
// proto_registration.h; afterwards it is only read, so every operation may run
// on any number of threads at once, each with its own writer, reader or buffer.
// Key look-up is one hash look-up on the exact type; dispatch is an index.
//
// Errors: see persistence/proto_pairs.h for the pairs' own; a cast error
// (InvalidCastException) when an object does not match its key's root type;
// "Type is not expected, and no contract can be inferred: " (InvalidOperationException)
// for a top-level write or clone of a type not in the table; ArgumentNullException
// for a top-level write of null or a read with neither object nor type.

#include "persistence/type.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>

class ProtoReader;
class ProtoWriter;
class Stream;

class StandaloneTypeModel {
public:
    // Receives the report of a read that failed on malformed bytes.
    using ErrorCallback = std::function<void(const std::string& report)>;

    StandaloneTypeModel() = default;

    // The key of exactly this type, or -1 when it is not in the table.
    static int32_t GetKeyImpl(const Type* type);
    // Writes value's message body with the pair of the key's root. A key out
    // of range writes nothing.
    static void Serialize(int32_t key, const Object& value, ProtoWriter& writer);
    // Reads one message body into value (a class instance, which may be
    // replaced by one of a subclass; a boxed value, which is left unchanged;
    // or null) and returns the result. A key out of range returns null and
    // reads nothing.
    static Object Deserialize(int32_t key, const Object& value, ProtoReader& reader);
    // Date and time values are written without their kind (none is persisted).
    static bool SerializeDateTimeKind() { return false; }

    // Top level: write value (not null) as a bare message.
    static void serialize(std::ostream& output, const Object& value);
    static void serialize(std::string& output, const Object& value);
    // Top level: read a message that ends with the input into value (or a new
    // instance of type, which defaults to value's type). With an error
    // callback, a FormatException of the read is reported to it (and to the
    // console) and value is returned as far as it was filled; every other
    // failure propagates.
    static Object deserialize(Stream& input, const Object& value, const Type* type,
                              const ErrorCallback& onError = nullptr);
    static Object deserialize(std::span<const uint8_t> input, const Object& value, const Type* type,
                              const ErrorCallback& onError = nullptr);
    // A new object of the same class with equal members, made by writing value
    // and reading the bytes back; null for null.
    static Object deep_clone(const Object& value);

    // Registration (start-up only; see persistence/proto_registration.h).
    // Adding a type that already has a key does nothing.
    static int32_t add_root(const Type* root);
    static void add_subclass(const Type* subclass, const Type* root);
};

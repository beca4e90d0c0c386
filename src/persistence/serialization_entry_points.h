#pragma once
// The serialisation entry points of reflection: every persisted object goes
// to bytes and back through these, into a file, a stream or a byte array and
// from a stream, a byte array or a file. They know nothing of the encoding:
// they call the three functions that the program class installs at start-up
// (delegate_serialize, delegate_deserialize, delegate_deep_clone), which the
// protobuf type model backs. Using an entry point before they are installed
// raises InvalidOperationException.
//
// Errors: null arguments raise ArgumentNullException naming the argument, in
// argument order; file errors reach the caller as IOException; the installed functions'
// errors reach the caller except where an operation says otherwise. Every
// file an operation opens is closed again on every path.
//
// Threads: the entry points keep no state, so any number of threads may use
// them at once (the loading thread reads assets while the main thread writes
// messages); the installed functions are set once, before the first read.

#include "core/array.h"
#include "core/exceptions.h"
#include "core/stream.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace reflection {

// Receives the error text of a failed save-game read.
using ErrorCallback = std::function<void(const std::string& message)>;
// Writes obj's bare protobuf message to the stream.
using SerializeFunction = std::function<void(std::ostream& stream, const Object& obj)>;
// Reads one message running to the end of source, of type (obj's run-time
// type when null), into obj or into a new object, and returns it. With an
// error callback, a protobuf format error goes to the callback as text and
// the given object is returned instead of raising.
using DeserializeFunction =
    std::function<Object(Stream& source, const Object& obj, const ::Type* type, const ErrorCallback& onFormatError)>;
// A new object read back from obj's protobuf form; null for null.
using DeepCloneFunction = std::function<Object(const Object& obj)>;

extern SerializeFunction delegate_serialize;
extern DeserializeFunction delegate_deserialize;
extern DeepCloneFunction delegate_deep_clone;
// The error callback of save-game reads: deserialize_silent_exception.
extern ErrorCallback deserializeSilentExceptionDelegate;

void bin_serialize(std::ostream* stream, const Object& obj);
// Makes obj's bytes the content of the file, crash-safely
// (utils::replace_file_atomically): a failed or killed write leaves the old
// file whole and a failure raises IOException.
void bin_serialize_to_file(const std::optional<std::string>& filePath, const Object& obj);
// obj's protobuf form; a null array for a null obj.
Array<uint8_t> bin_serialize_to_memory(const Object& obj);

Object bin_deserialize(const std::shared_ptr<Stream>& source, const Object& value, const ::Type* type,
                       const ErrorCallback& noExceptionModeErrorDelegate);
Object bin_deserialize(const Array<uint8_t>& byteArray, const ::Type* type);
template <class T>
T bin_deserialize(const std::shared_ptr<Stream>& source)
{
    return unbox<T>(bin_deserialize(source, Object(), type_of<T>(), nullptr));
}
Object bin_deserialize_from_file(const std::string& filePath, const ::Type* type);
// Reads the file into obj; nullopt on success, else "<error type> <message>".
// A file that cannot be opened raises.
std::optional<std::string> bin_deserialize_from_file_to_object_no_throw_deserialize_error(const std::string& filePath,
                                                                                          const Object& obj);
// Reads the bytes of a save-game file (its reader bounds and judges the
// file, platform/save_files.h) into the live record obj. A protobuf format
// error is logged and reported in a dated file beside the save game (see
// deserialize_silent_exception) and then raised as FormatException with the
// same text, so that the caller does not take the partly read record for the
// save game and can recover from a backup. Other errors reach the caller as
// they are.
void bin_deserialize_save_game_from_bytes_to_object(const std::string& bytes, const Object& obj);
// The same for the save-game file at filePath, read only when it is a
// regular file of at most maxBytes (else IOException, nothing read).
void bin_deserialize_save_game_from_file_to_object(const std::string& filePath, const Object& obj, int64_t maxBytes);
// Logs message and writes it as the whole content of
// "save_game_load_error_<date>.txt" in the save folder; never fails.
void deserialize_silent_exception(const std::string& message);

template <class T>
T protobuf_deep_clone(const T& obj)
{
    if (!delegate_deep_clone) throw InvalidOperationException("The deep-clone function is not installed.");
    return unbox<T>(delegate_deep_clone(box(obj)));
}

template <class T>
T bin_instantiate(const std::string& /*uid*/, bool /*keepInCache*/)
{
    throw NotImplementedException();
}

}  // namespace reflection

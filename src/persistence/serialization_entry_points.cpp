/*
 * Moves persisted objects to and from bytes, adding null checks, stream set-up and error handling
 * around installed function objects. The file and memory writers fill a string buffer through
 * bin_serialize before they hand the bytes on. The readers wrap a file or an array in a shared
 * stream and meet in the four-argument bin_deserialize. The function objects are shared by the
 * whole program and must be assigned before the first call. A save-game read also passes a
 * callback that keeps the format error, so that it can be raised after the report is made.
 */
#include "persistence/serialization_entry_points.h"

#include "core/exception_type_name.h"
#include "core/regular_file.h"
#include "core/utils_files.h"
#include "core/utils_log.h"
#include "framework/data_folders.h"

#include <cstring>
#include <sstream>

namespace reflection {

// Empty until assigned. Calling an empty std::function raises std::bad_function_call, so users
// test it first and raise InvalidOperationException instead.
SerializeFunction delegate_serialize;
DeserializeFunction delegate_deserialize;
DeepCloneFunction delegate_deep_clone;
ErrorCallback deserializeSilentExceptionDelegate = deserialize_silent_exception;

namespace {

const DeserializeFunction& installed_deserialize()
{
    if (!delegate_deserialize) throw InvalidOperationException("The deserialise function is not installed.");
    return delegate_deserialize;
}

}  // namespace

void bin_serialize(std::ostream* stream, const Object& obj)
{
    if (!stream) throw ArgumentNullException("stream");
    if (obj.is_null()) throw ArgumentNullException("obj");
    if (!delegate_serialize) throw InvalidOperationException("The serialise function is not installed.");
    delegate_serialize(*stream, obj);
}

void bin_serialize_to_file(const std::optional<std::string>& filePath, const Object& obj)
{
    if (!filePath) throw ArgumentNullException("filePath");
    if (obj.is_null()) throw ArgumentNullException("obj");
    // Written whole before the file is touched: a failed or killed write
    // leaves the previous file, never a cut one.
    std::ostringstream bytes;
    bin_serialize(&bytes, obj);
    // The view points into the buffer of bytes, which must stay alive and unchanged until the call
    // returns.
    utils::replace_file_atomically(*filePath, bytes.view());
}

Array<uint8_t> bin_serialize_to_memory(const Object& obj)
{
    // Unlike the stream and file writers, this one accepts a null obj and does not raise.
    if (obj.is_null()) return {};
    std::ostringstream memory;
    bin_serialize(&memory, obj);
    // The cast lets str() take the buffer over instead of copying it; memory is not used
    // afterwards.
    const std::string bytes = std::move(memory).str();
    Array<uint8_t> result(static_cast<int32_t>(bytes.size()));
    std::memcpy(result.data(), bytes.data(), bytes.size());
    return result;
}

Object bin_deserialize(const std::shared_ptr<Stream>& source, const Object& value, const ::Type* type,
                       const ErrorCallback& noExceptionModeErrorDelegate)
{
    if (!source) throw ArgumentNullException("source");
    return installed_deserialize()(*source, value, type, noExceptionModeErrorDelegate);
}

Object bin_deserialize(const Array<uint8_t>& byteArray, const ::Type* type)
{
    // The null Object asks for a new object of the given type rather than filling an existing one.
    return bin_deserialize(std::make_shared<MemoryStream>(byteArray), Object(), type, nullptr);
}

Object bin_deserialize_from_file(const std::string& filePath, const ::Type* type)
{
    // The stream closes when its last owner goes.
    return bin_deserialize(std::make_shared<FileStream>(filePath), Object(), type, nullptr);
}

std::optional<std::string> bin_deserialize_from_file_to_object_no_throw_deserialize_error(const std::string& filePath,
                                                                                          const Object& obj)
{
    // Opened outside the try, so an open error is raised, while an error during the read becomes
    // the returned text.
    auto stream = std::make_shared<FileStream>(filePath);
    try {
        bin_deserialize(stream, obj, obj.type(), nullptr);
        return std::nullopt;
    } catch (const std::exception& error) {
        return utils::exception_type_name(error) + " " + error.what();
    }
}

void bin_deserialize_save_game_from_bytes_to_object(const std::string& bytes, const Object& obj)
{
    std::optional<std::string> formatError;
    // With a callback, a format error does not leave the read as an exception. The text is kept
    // here so that the end of the method can tell a failed read from a good one.
    const ErrorCallback report = [&](const std::string& message) {
        formatError = message;
        if (deserializeSilentExceptionDelegate) deserializeSilentExceptionDelegate(message);
    };
    Array<uint8_t> copy(static_cast<int32_t>(bytes.size()));
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    bin_deserialize(std::make_shared<MemoryStream>(std::move(copy)), obj, obj.type(), report);
    // The record holds only part of the save game now: the caller must not
    // take it for the save game (and write it over the good file).
    if (formatError) throw FormatException(*formatError);
}

void bin_deserialize_save_game_from_file_to_object(const std::string& filePath, const Object& obj, int64_t maxBytes)
{
    bin_deserialize_save_game_from_bytes_to_object(utils::read_regular_file(filePath, maxBytes), obj);
}

void deserialize_silent_exception(const std::string& message)
{
    try {
        utils::log_write_line(message, utils::LogImportanceEnum::error);
        const std::string path = utils::get_file_path_with_current_date(platform::get_save_file_path("save_game_load_error"), ".txt");
        utils::replace_file_atomically(path, message);
    } catch (...) {
        // The report is a courtesy; the read's own error handling goes on.
    }
}

}  // namespace reflection

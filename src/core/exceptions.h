#pragma once
// The one error hierarchy of the program. Every failure that a caller may
// catch is one of these kinds; the message is the exact English text the
// caller (or a test, or a crash report) sees through what() and message().
//
// Kinds mirror what the data and the callers rely on: a general error
// (Exception), argument errors naming the parameter, arithmetic errors
// (divide by zero, overflow), format errors of number parsing and of
// malformed protobuf data, index and cast errors, invalid operations (failed
// assertions), not-implemented and I/O errors (a truncated input among them).
// Catch a base kind to catch all of its sub-kinds.
//
// Each error keeps where it was made: the frames of the thread that made it
// (throw_site), which the crash report names long after the stack has been
// unwound. Taking them costs about as much as the throw's own unwinding.
//
// Thread-safety: plain values, safe to throw and copy on any thread.

#include "core/stack_frames.h"

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message = {});
    std::string message() const { return what(); }
    const utils::StackFrames& throw_site() const { return _throwSite; }

private:
    utils::StackFrames _throwSite;
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message = {}, std::string paramName = {})
        : Exception(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, const std::string& message = "Value cannot be null.")
        : ArgumentException(message, std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName = {},
                                         const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

class ArithmeticException : public Exception {
public:
    using Exception::Exception;
};

class DivideByZeroException : public ArithmeticException {
public:
    explicit DivideByZeroException(const std::string& message = "Attempted to divide by zero.")
        : ArithmeticException(message) {}
};

class OverflowException : public ArithmeticException {
public:
    explicit OverflowException(const std::string& message = "Arithmetic operation resulted in an overflow.")
        : ArithmeticException(message) {}
};

class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message = "The input string was not in a correct format.")
        : Exception(message) {}
};

class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
        : Exception(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.")
        : Exception(message) {}
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(const std::string& message = "The method or operation is not implemented.")
        : Exception(message) {}
};

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : Exception(message) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message = "The given key was not present in the dictionary.")
        : Exception(message) {}
};

class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

class DirectoryNotFoundException : public IOException {
public:
    using IOException::IOException;
};

// Data that ends inside a value (a truncated file or message). Kept apart from
// FormatException because readers treat a short input differently from a
// malformed one.
class EndOfStreamException : public IOException {
public:
    explicit EndOfStreamException(const std::string& message = "Attempted to read past the end of the stream.")
        : IOException(message) {}
};

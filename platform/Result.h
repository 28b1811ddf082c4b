/*
 * Carries failure back to the caller as a message inside a value. Status holds an optional error,
 * and Result holds either a value or an error, depending on which constructor ran. Both are tested
 * through ok() or in a condition before the payload is used.
 */
#pragma once
// A small result type: errors the caller can act on come back as values.
#include <optional>
#include <string>
#include <utility>

namespace kw::platform {

struct Error {
    std::string message;
};

// Success or an error message.
class Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) { return Status(Error{std::move(message)}); }
    Status(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& message() const {
        // A shared empty string, so that a reference can be returned on success as well.
        static const std::string none;
        return error_ ? error_->message : none;
    }

private:
    // Empty means success, so a default-made Status is a good one.
    std::optional<Error> error_;
};

// A value or an error message.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Requires ok(): on an error there is no value to refer to.
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& message() const {
        static const std::string none;
        return error_ ? error_->message : none;
    }
    Status status() const { return ok() ? Status() : Status(*error_); }

private:
    std::optional<T> value_;
    std::optional<Error> error_;
};

}  // namespace kw::platform

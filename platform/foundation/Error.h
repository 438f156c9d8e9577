// Error values that operations fill through an `Error*` out-parameter (may be null).
// Expected failures are values, never exceptions.
#pragma once
#include <string>

struct Error {
  std::string domain;
  long code = 0;
  std::string description;
  std::string failureReason;

  // Absent texts become "" rather than failing.
  static Error errorWithDomain(const std::string& domain, long code, const std::string& description,
                               const std::string& failureReason) {
    return Error{domain, code, description, failureReason};
  }
  bool operator==(const Error&) const = default;
};

// Fills *out when the caller asked for the error; returns false so callers can `return fail(...)`.
inline bool setError(Error* out, Error e) {
  if (out) *out = std::move(e);
  return false;
}

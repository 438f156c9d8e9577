// A point in time as seconds since 1970 (double), like the platform's date value.
// Plain value type; safe on any thread.
#pragma once
#include <cstdint>
#include <compare>

class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : t_(secondsSince1970) {}

  static Date now();  // from Clock
  static constexpr Date dateWithTimeIntervalSince1970(double s) { return Date(s); }
  static constexpr Date distantPast() { return Date(-62135769600.0); }
  static constexpr Date distantFuture() { return Date(64092211200.0); }

  constexpr double timeIntervalSince1970() const { return t_; }
  constexpr double timeIntervalSinceDate(Date other) const { return t_ - other.t_; }
  double timeIntervalSinceNow() const;
  constexpr Date dateByAddingTimeInterval(double s) const { return Date(t_ + s); }
  // Whole seconds, truncated toward zero, as stored in the database.
  constexpr int64_t seconds() const { return static_cast<int64_t>(t_); }
  constexpr Date wholeSeconds() const { return Date(static_cast<double>(seconds())); }

  constexpr Date earlierDate(Date o) const { return o.t_ < t_ ? o : *this; }
  constexpr Date laterDate(Date o) const { return o.t_ > t_ ? o : *this; }

  constexpr auto operator<=>(const Date&) const = default;
  constexpr bool operator==(const Date&) const = default;

 private:
  double t_ = 0;
};

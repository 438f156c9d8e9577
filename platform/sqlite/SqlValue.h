// A value bound to a "?" parameter of an SQL statement: NULL, a 64-bit integer, a real number or
// text. Every outside value reaches SQL this way, never by string formatting. Dates are bound as
// real seconds since 1970, as the stored files hold them. Plain value type.
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"

class SqlValue {
 public:
  using Storage = std::variant<std::monostate, int64_t, double, std::string>;

  SqlValue() = default;  // NULL
  SqlValue(std::nullptr_t) {}
  SqlValue(bool v) : v_(int64_t{v ? 1 : 0}) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) SqlValue(T v) : v_(static_cast<int64_t>(v)) {}
  SqlValue(double v) : v_(v) {}
  SqlValue(const char* v) : v_(v ? Storage(std::string(v)) : Storage()) {}
  SqlValue(std::string v) : v_(std::move(v)) {}
  SqlValue(std::string_view v) : v_(std::string(v)) {}
  SqlValue(const std::optional<std::string>& v) : v_(v ? Storage(*v) : Storage()) {}
  SqlValue(Date d) : v_(d.timeIntervalSince1970()) {}
  SqlValue(const std::optional<Date>& d)
      : v_(d ? Storage(d->timeIntervalSince1970()) : Storage()) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  const Storage& storage() const { return v_; }
  bool operator==(const SqlValue&) const = default;

 private:
  Storage v_;
};

using SqlArgs = std::vector<SqlValue>;

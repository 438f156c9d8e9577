// A property-list value: null, bool, integer, real, string, data, date, array or dictionary (string
// keys, kept in key order). Values are immutable once made; arrays, dictionaries and data share
// their storage between copies, so passing a Value around is cheap. Safe to read from any thread.
//
// Numbers convert among themselves the way the platform's boxed numbers do: asInteger() of a real
// truncates toward zero, asBool() of a number is "not zero". Strings never convert to numbers here
// (UserDefaults does that for its typed getters). Equality is exact: the types must match, so the
// integer 1, the real 1.0 and true are three different values.
#pragma once
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"

class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };
  using Array = std::vector<Value>;
  using Dictionary = std::map<std::string, Value, std::less<>>;
  using Bytes = std::vector<uint8_t>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
      : v_(static_cast<int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(Array a) : v_(std::make_shared<const Array>(std::move(a))) {}
  Value(Dictionary d) : v_(std::make_shared<const Dictionary>(std::move(d))) {}

  // Data is made explicitly, so that a byte vector is never mistaken for an array.
  static Value data(Bytes bytes);
  static Value data(std::string_view bytes);

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isBool() || isInteger() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Each accessor answers `fallback` when the value is not of a fitting type.
  bool asBool(bool fallback = false) const;
  int64_t asInteger(int64_t fallback = 0) const;
  double asReal(double fallback = 0) const;
  std::string asString(const std::string& fallback = {}) const;
  Date asDate(Date fallback = Date()) const;
  // Empty containers when the value is not of that type; the references live as long as the value.
  const Bytes& asData() const;
  const Array& asArray() const;
  const Dictionary& asDictionary() const;

  // Dictionary member or array element; a null value when absent or out of range.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](size_t index) const;
  bool contains(std::string_view key) const;
  // Number of elements of an array or members of a dictionary, bytes of data, else 0.
  size_t size() const;

  // True when the value can be written as a property list, which has no null: no null anywhere,
  // the value itself included.
  bool isPropertyList() const;

  bool operator==(const Value& other) const;

  // A short readable form for test messages and logs; data shows only its length.
  std::string description() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<const Bytes>,
               Date, std::shared_ptr<const Array>, std::shared_ptr<const Dictionary>>
      v_;
};

std::ostream& operator<<(std::ostream& out, const Value& value);  // description()

inline const char* toString(Value::Type t) {
  static constexpr const char* kNames[] = {"null", "bool", "integer", "real",      "string",
                                           "data", "date", "array",   "dictionary"};
  return kNames[static_cast<int>(t)];
}

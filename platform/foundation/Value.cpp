/*
 * Implements reading, comparing and printing of the variant-backed property-list value. The
 * reading methods switch on type(), which is the variant's index cast to the enum, so the order of
 * the alternatives in v_ has to match the order of Type. Container lookups go through asArray()
 * and asDictionary(), which hand out empty constants on a type mismatch, so nested lookups need no
 * checks between steps. Comparison, the property-list test and printing recurse through the same
 * accessors.
 */
#include "platform/foundation/Value.h"

#include <cstdio>
#include <ostream>

namespace {
// Accessors return references, so a mismatch or a missing element needs an object that outlives
// the call; these constants serve all values.
const Value::Bytes kNoBytes;
const Value::Array kNoArray;
const Value::Dictionary kNoDictionary;
const Value kNull;

template <class T>
bool sameShared(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  // Copies share storage, so the pointer test spares a deep comparison. It also makes an array
  // holding NaN equal to its own copy, though not to one built separately.
  return a == b || *a == *b;
}
}  // namespace

Value Value::data(Bytes bytes) {
  Value v;
  v.v_ = std::make_shared<const Bytes>(std::move(bytes));
  return v;
}

// The length comes from the view, so zero bytes inside the data are kept.
Value Value::data(std::string_view bytes) { return data(Bytes(bytes.begin(), bytes.end())); }

bool Value::asBool(bool fallback) const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_);
    case Type::Integer:
      return std::get<int64_t>(v_) != 0;
    case Type::Real:
      // A fraction counts as true: 0.5 gives true here while asInteger() gives 0. NaN is true as
      // well.
      return std::get<double>(v_) != 0;
    default:
      return fallback;
  }
}

int64_t Value::asInteger(int64_t fallback) const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
      return std::get<int64_t>(v_);
    case Type::Real: {
      double d = std::get<double>(v_);
      // Out-of-range and NaN casts are undefined; saturate instead.
      if (!(d == d)) return 0;
      // The literal rounds to 2^63 as a double, the first value too large for int64_t, so >= is
      // needed rather than >.
      if (d >= 9223372036854775807.0) return INT64_MAX;
      if (d <= -9223372036854775808.0) return INT64_MIN;
      return static_cast<int64_t>(d);
    }
    default:
      return fallback;
  }
}

double Value::asReal(double fallback) const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
      // Integers beyond 2^53 may be rounded, as a double holds 53 significant bits.
      return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real:
      return std::get<double>(v_);
    default:
      return fallback;
  }
}

std::string Value::asString(const std::string& fallback) const {
  return isString() ? std::get<std::string>(v_) : fallback;
}

Date Value::asDate(Date fallback) const { return isDate() ? std::get<Date>(v_) : fallback; }

const Value::Bytes& Value::asData() const {
  return isData() ? *std::get<std::shared_ptr<const Bytes>>(v_) : kNoBytes;
}

const Value::Array& Value::asArray() const {
  return isArray() ? *std::get<std::shared_ptr<const Array>>(v_) : kNoArray;
}

const Value::Dictionary& Value::asDictionary() const {
  return isDictionary() ? *std::get<std::shared_ptr<const Dictionary>>(v_) : kNoDictionary;
}

const Value& Value::operator[](std::string_view key) const {
  const auto& dict = asDictionary();
  auto it = dict.find(key);
  // A stored null and an absent key look alike here; contains() tells them apart.
  return it == dict.end() ? kNull : it->second;
}

const Value& Value::operator[](size_t index) const {
  const auto& array = asArray();
  return index < array.size() ? array[index] : kNull;
}

bool Value::contains(std::string_view key) const { return asDictionary().count(key) > 0; }

size_t Value::size() const {
  switch (type()) {
    case Type::Data:
      return asData().size();
    case Type::Array:
      return asArray().size();
    case Type::Dictionary:
      return asDictionary().size();
    default:
      // Strings land here too: the size of "abc" is 0.
      return 0;
  }
}

// Stops at the first null at any depth: [1, {a = null}] fails, while an empty array or dictionary
// passes.
bool Value::isPropertyList() const {
  switch (type()) {
    case Type::Null:
      return false;
    case Type::Array:
      for (const auto& item : asArray())
        if (!item.isPropertyList()) return false;
      return true;
    case Type::Dictionary:
      for (const auto& [key, item] : asDictionary())
        if (!item.isPropertyList()) return false;
      return true;
    default:
      return true;
  }
}

bool Value::operator==(const Value& other) const {
  // Must come first: std::get on `other` below throws if it holds another alternative.
  if (type() != other.type()) return false;
  switch (type()) {
    case Type::Data:
      return sameShared(std::get<std::shared_ptr<const Bytes>>(v_),
                        std::get<std::shared_ptr<const Bytes>>(other.v_));
    case Type::Array:
      return sameShared(std::get<std::shared_ptr<const Array>>(v_),
                        std::get<std::shared_ptr<const Array>>(other.v_));
    case Type::Dictionary:
      return sameShared(std::get<std::shared_ptr<const Dictionary>>(v_),
                        std::get<std::shared_ptr<const Dictionary>>(other.v_));
    default:
      // Scalars, strings and dates compare by value in the variant itself; shared containers would
      // compare only their pointers there. A NaN real is unequal even to itself.
      return v_ == other.v_;
  }
}

std::string Value::description() const {
  switch (type()) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return asBool() ? "true" : "false";
    case Type::Integer:
      return std::to_string(asInteger());
    case Type::Real: {
      char buf[40];
      // 17 significant digits tell any two doubles apart, so 0.1 prints as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", asReal());
      return buf;
    }
    case Type::String: {
      std::string out = "\"";
      for (char c : std::get<std::string>(v_)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      return out + "\"";
    }
    case Type::Data:
      return "<data " + std::to_string(size()) + " bytes>";
    case Type::Date: {
      char buf[48];
      std::snprintf(buf, sizeof buf, "date(%.3f)", asDate().timeIntervalSince1970());
      return buf;
    }
    case Type::Array: {
      std::string out = "[";
      // A length above 1 means something follows the opening bracket, so the first item gets no
      // separator.
      for (const auto& item : asArray()) out += (out.size() > 1 ? ", " : "") + item.description();
      return out + "]";
    }
    case Type::Dictionary: {
      std::string out = "{";
      for (const auto& [key, item] : asDictionary())
        out += (out.size() > 1 ? ", " : "") + key + " = " + item.description();
      return out + "}";
    }
  }
  return "";
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.description();
}

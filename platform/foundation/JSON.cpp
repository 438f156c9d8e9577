/*
 * Translates between Value trees and nlohmann's ordered_json, which does the actual parsing and
 * printing. Writing goes through toJSON() and then dump(); reading parses first and then rebuilds
 * the tree with fromJSON(), which also limits the depth. Both converters recurse once per nested
 * item. The two directions are not exact inverses, since dates and data come back as strings.
 */
#include "platform/foundation/JSON.h"

#include <sodium.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/PropertyList.h"

namespace {
using json = nlohmann::ordered_json;

std::string base64(const Value::Bytes& bytes) {
  // The length sodium gives includes the terminating NUL: 3 bytes need 4 characters, so size is 5
  // and the string is cut to 4.
  const size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string out(size, '\0');
  sodium_bin2base64(out.data(), size, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(size - 1);  // the terminating NUL
  return out;
}

json toJSON(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return nullptr;
    case Value::Type::Bool:
      return value.asBool();
    case Value::Type::Integer:
      return value.asInteger();
    case Value::Type::Real: {
      const double d = value.asReal();
      // JSON has no spelling for infinity or NaN.
      return std::isfinite(d) ? json(d) : json(nullptr);
    }
    case Value::Type::String:
      return value.asString();
    case Value::Type::Data:
      return base64(value.asData());
    case Value::Type::Date:
      return PropertyList::iso8601(value.asDate());
    case Value::Type::Array: {
      json array = json::array();
      for (const auto& item : value.asArray()) array.push_back(toJSON(item));
      return array;
    }
    case Value::Type::Dictionary: {
      json object = json::object();
      // ordered_json keeps the order of insertion, so the text follows the order in which the
      // dictionary is walked.
      for (const auto& [key, item] : value.asDictionary()) object[key] = toJSON(item);
      return object;
    }
  }
  return nullptr;
}

// Deeper nesting than any of our documents is refused rather than recursed into.
constexpr int kMaxDepth = 512;

bool fromJSON(const json& j, Value* out, int depth) {
  // The outermost value has depth 0, so a value inside 512 containers is accepted and one inside
  // 513 makes the whole read fail.
  if (depth > kMaxDepth) return false;
  switch (j.type()) {
    case json::value_t::boolean:
      *out = Value(j.get<bool>());
      return true;
    case json::value_t::number_integer:
      *out = Value(j.get<int64_t>());
      return true;
    // The parser reports integers without a minus sign as unsigned, so 5 lands here too.
    // 9223372036854775807 still becomes an integer; 9223372036854775808 becomes a real and may
    // lose low digits at such sizes.
    case json::value_t::number_unsigned: {
      const auto u = j.get<uint64_t>();
      *out = u <= static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<int64_t>(u))
                                                   : Value(static_cast<double>(u));
      return true;
    }
    case json::value_t::number_float:
      *out = Value(j.get<double>());
      return true;
    case json::value_t::string:
      *out = Value(j.get<std::string>());
      return true;
    case json::value_t::array: {
      Value::Array array;
      array.reserve(j.size());
      for (const auto& item : j) {
        // The item is built in place, and a failure at any depth passes straight up through the
        // callers.
        if (!fromJSON(item, &array.emplace_back(), depth + 1)) return false;
      }
      *out = Value(std::move(array));
      return true;
    }
    case json::value_t::object: {
      Value::Dictionary dict;
      for (const auto& [key, item] : j.items()) {
        if (!fromJSON(item, &dict[key], depth + 1)) return false;
      }
      *out = Value(std::move(dict));
      return true;
    }
    // JSON null ends up here and becomes an empty Value.
    default:
      *out = Value();
      return true;
  }
}
}  // namespace

std::string JSON::writeJSON(const Value& value, int indent) {
  // Invalid UTF-8 in a string is replaced rather than thrown on.
  return toJSON(value).dump(indent > 0 ? indent : -1, ' ', false, json::error_handler_t::replace);
}

bool JSON::readJSON(std::string_view text, Value* out, Error* error) {
  // With exceptions off, malformed text yields a discarded value, which has to be tested before
  // use.
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded())
    return setError(error, Error::errorWithDomain(
                               kErrorDomain, kReadCorruptError,
                               "The data couldn't be read because it isn't in the correct format.",
                               "malformed JSON"));
  Value value;
  if (!fromJSON(parsed, &value, 0))
    return setError(error, Error::errorWithDomain(kErrorDomain, kReadCorruptError,
                                                  "The data couldn't be read: nested too deeply.",
                                                  "nested too deeply"));
  // The result is handed over after the full conversion, so a depth error leaves *out alone. A
  // null out just checks the text.
  if (out) *out = std::move(value);
  return true;
}

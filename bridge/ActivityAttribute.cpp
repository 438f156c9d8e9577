/*
 * Turns the Live Activity's content state into JSON text and back, with decode refusing text that
 * lacks a field encode writes.
 */
#include "bridge/ActivityAttribute.h"

#include <nlohmann/json.hpp>

std::string ActivityAttribute::ContentState::encode() const {
  // Keeps insertion order; plain json would sort the keys and put color first.
  nlohmann::ordered_json j;
  j["guid"] = guid;
  j["typeName"] = typeName;
  j["icon"] = icon;
  j["color"] = color;
  j["start"] = start.timeIntervalSince1970();
  j["message"] = message;
  return j.dump();
}

std::optional<ActivityAttribute::ContentState> ActivityAttribute::ContentState::decode(
    const std::string& json) {
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  for (const char* key : {"guid", "typeName", "icon", "message"})
    if (!j.contains(key) || !j[key].is_string()) return std::nullopt;
  // Refuses -1 and 255.0, while start may be whole or fractional.
  if (!j.contains("color") || !j["color"].is_number_unsigned()) return std::nullopt;
  if (!j.contains("start") || !j["start"].is_number()) return std::nullopt;
  ContentState s;
  s.guid = j["guid"].get<std::string>();
  s.typeName = j["typeName"].get<std::string>();
  s.icon = j["icon"].get<std::string>();
  s.color = j["color"].get<uint64_t>();
  s.start = Date(j["start"].get<double>());
  s.message = j["message"].get<std::string>();
  return s;
}

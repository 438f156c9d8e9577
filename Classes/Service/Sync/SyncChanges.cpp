/*
 * Parses a sync reply from JSON text into one change object, checking the revision first and then
 * reading the four row lists through SyncWire. The result is all or nothing: a single row flagged
 * as bad rejects the whole reply with an error and null.
 */
#include "Classes/Service/Sync/SyncChanges.h"

#include <nlohmann/json.hpp>

#include "Classes/Model/InputRange.h"
#include "Classes/Service/Sync/SyncWire.h"

using nlohmann::json;

namespace {

Error badChangeSet(const std::string& why) {
  return Error{"", 1, "Could not read the server's changes", why};
}

// A missing list, or one that is not an array, leaves `out` empty and is no error. Reading goes on
// after a bad row; the caller tests the shared flag once at the end.
template <class T, class Reader>
void readList(const json& j, const char* key, std::vector<Ref<T>>& out, Reader reader, bool* bad) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  out.reserve(it->size());
  for (const auto& element : *it) out.push_back(reader(element, bad));
}

}  // namespace

Ref<SyncChanges> SyncChanges::initWithDictionary(const std::string& jsonText, Error* error) {
  // With exceptions off, malformed text gives a discarded value, which the next test catches.
  json j = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    setError(error, badChangeSet("The reply is not a JSON object."));
    return nullptr;
  }
  auto changes = std::make_shared<SyncChanges>();
  auto rev = j.find("updateRevision");
  // 1 to 2^63-1: a larger number would be stored wrapped to a negative revision.
  bool validRevision =
      rev != j.end() &&
      (rev->is_number_unsigned() ? rev->get<uint64_t>() <= InputRange::kMaxRevision
                                 : rev->is_number_integer() && rev->get<int64_t>() > 0);
  // An unsigned 0 passes the range test above, so it is refused here.
  if (!validRevision || rev->get<uint64_t>() == 0) {
    setError(error, badChangeSet("The reply has no usable \"updateRevision\"."));
    return nullptr;
  }
  changes->revision = rev->get<uint64_t>();
  if (auto t = j.find("lastUpdateInSeconds"); t != j.end() && t->is_number_integer()) {
    // A negative time becomes 0; a missing or non-integer one leaves the field at its default.
    changes->lastUpdateInSeconds = t->get<int64_t>() < 0 ? 0 : t->get<uint64_t>();
  }
  bool bad = false;
  readList(j, "activityTypes", changes->categories, SyncWire::categoryFromJSON, &bad);
  readList(j, "activities", changes->logs, SyncWire::logFromJSON, &bad);
  readList(j, "intervals", changes->timeIntervals, SyncWire::intervalFromJSON, &bad);
  readList(j, "goals", changes->goals, SyncWire::goalFromJSON, &bad);
  if (bad) {
    setError(error, badChangeSet("A row has a revision, time, colour or duration out of range."));
    return nullptr;
  }
  return changes;
}

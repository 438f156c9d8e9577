// One change set of a synchronisation: the rows changed on one side since the other side's
// revision. A downloaded set also carries the server's revision. Plain data, one thread at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class SyncChanges {
 public:
  SyncChanges() = default;

  // Reads a downloaded change set (JSON text). The entity readers are tolerant; the set fails
  // (code 1, empty domain) only when it is not a JSON object, when "updateRevision" is missing,
  // 0, negative or not an integer, or when a row carries a negative or non-integer revision:
  // going on with such a number would store a revision the protocol cannot continue from.
  static Ref<SyncChanges> initWithDictionary(const std::string& jsonText, Error* error);

  bool hasChanges() const {
    return !categories.empty() || !logs.empty() || !timeIntervals.empty() || !goals.empty();
  }

  uint64_t revision = 0;
  uint64_t lastUpdateInSeconds = 0;
  std::vector<Ref<LogCategory>> categories;  // groups included, flagged by is_group
  std::vector<Ref<TimeLog>> logs;
  std::vector<Ref<TimeInterval>> timeIntervals;
  std::vector<Ref<Goal>> goals;
};

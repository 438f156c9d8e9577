// One recorded interval of an activity (a row of "time_intervals"). `categoryGuid` and `comment`
// are copies of the owning log's, kept equal by the database layer.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "Classes/Model/DateRange.h"
#include "Classes/Model/SyncObject.h"

class TimeInterval : public SyncObject {
 public:
  ModelKind kind() const override { return ModelKind::TimeInterval; }

  // Agreement as the sync engine and the database layer's skip-unchanged test need it: same
  // owning log, same whole-second start and end, same deleted flag. The comment and type are the
  // activity's and take no part; nor do the GUIDs themselves. Logs its decision.
  bool merge(const SyncObject& other) const override;

  // Same object, or equal guid, range and categoryGuid (absent values equal nothing).
  bool isEqual(const TimeInterval& other) const;
  // hash(range)*31 + hash(categoryGuid)*7, so equal intervals hash alike.
  std::size_t hash() const;

  // Copies guid, logGuid, categoryGuid and the range; not the comment nor the other sync fields
  // (every writer sets interval comments from the log's comment).
  Ref<TimeInterval> clone() const;

  Ref<DateRange> range;
  std::optional<std::string> logGuid;
  std::optional<std::string> categoryGuid;
  std::optional<std::string> comment;
};

// Set comparison of interval lists under TimeInterval equality and hash.
struct TimeIntervalRefHash {
  std::size_t operator()(const Ref<TimeInterval>& i) const { return i ? i->hash() : 0; }
};
struct TimeIntervalRefEqual {
  bool operator()(const Ref<TimeInterval>& a, const Ref<TimeInterval>& b) const {
    if (!a || !b) return a == b;
    return a->isEqual(*b);
  }
};

// One closed interval of an open activity. Not thread-safe.
#pragma once
#include <cstdint>
#include <optional>

#include "bridge/WidgetModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class ResultSet;

class WidgetInterval : public WidgetModel {
 public:
  Kind kind() const override { return Kind::Interval; }
  // Exactly an interval with equal guid, from and to.
  bool isEqual(const WidgetModel& other) const override;

  // "guid", then "start_m"/"finish_m" when the app-group "dateTimePrecision" is 1 (read afresh
  // for every row), else "start"/"finish".
  static Ref<WidgetInterval> intervalFromResultSet(const ResultSet& rs);

  // Seconds from `from` to `to`, truncated toward zero; 0 for a negative or incomplete interval.
  uint64_t duration() const;

  std::optional<Date> from;
  std::optional<Date> to;
};

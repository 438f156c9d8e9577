// An open activity (a time log) as the extensions see it: its type, the running stretch and the
// closed intervals. Copies are explicit (clone). Not thread-safe.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/WidgetInterval.h"
#include "bridge/WidgetModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class ResultSet;

class WidgetActivity : public WidgetModel {
 public:
  Kind kind() const override { return Kind::Activity; }
  // Exactly an activity with equal guid, categoryGuid, state and intervals, and an equal start
  // while running (start is ignored otherwise).
  bool isEqual(const WidgetModel& other) const override;

  // A new activity with the same guid, comment, categoryGuid, start, state and interval list
  // (the interval objects are shared); revision and updatedOn are not copied.
  Ref<WidgetActivity> clone() const;
  // "guid=%@, start=%@, state=%d" for the logs.
  std::string description() const;

  static Ref<WidgetActivity> activityFromResultSet(const ResultSet& rs);

  std::optional<std::string> categoryGuid;
  std::optional<std::string> comment;
  std::vector<Ref<WidgetInterval>> intervals;
  std::optional<Date> start;  // the running stretch; meaningful while state is 1
  int32_t state = 0;          // 0 stopped, 1 running, 2 paused
};

// The statistics of one date range: the tree of tracked seconds per set of types running together
// (top-level nodes and leaves, longest first), the logged time, the untracked time, and the
// intervals they were computed from. Made by StatisticsService; the caller owns it.
//
// `showOther` and `otherGuid` are set by the caller after the query: with both, the two duration
// lists end with one extra node for the untracked time, made anew on each read. Without an
// otherGuid there is no such node. One thread at a time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/DateRange.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/CategoryDuration.h"
#include "platform/foundation/Ref.h"

class LogsStatistics {
 public:
  // Fills every field from the top-level nodes: leaves, logged = the sum of the top level,
  // other = the range's whole seconds minus logged, never below 0 (a reversed range is empty).
  static Ref<LogsStatistics> statisticsWithIntervals(
      std::vector<Ref<TimeInterval>> intervals,
      std::vector<Ref<CategoryDuration>> categoryDurations, const Ref<DateRange>& forRange);
  // The leaves below the nodes (a node without children is its own leaf), longest first.
  static std::vector<Ref<CategoryDuration>> collectCategories(
      const std::vector<Ref<CategoryDuration>>& nodes);

  bool showOther() const { return showOther_; }
  void setShowOther(bool show) { showOther_ = show; }
  const std::optional<std::string>& otherGuid() const { return otherGuid_; }
  void setOtherGuid(std::optional<std::string> guid) { otherGuid_ = std::move(guid); }

  // The stored lists, plus the other node at the end when showOther and otherGuid are set.
  std::vector<Ref<CategoryDuration>> topLevelDurations() const;
  void setTopLevelDurations(std::vector<Ref<CategoryDuration>> nodes);
  std::vector<Ref<CategoryDuration>> activityTypeDurations() const;
  void setActivityTypeDurations(std::vector<Ref<CategoryDuration>> nodes);

  Ref<DateRange> dateRange;
  std::vector<Ref<TimeInterval>> timeIntervals;
  uint64_t loggedDuration = 0;  // seconds
  uint64_t otherDuration = 0;   // seconds of the range that no counted interval covers

 private:
  std::vector<Ref<CategoryDuration>> withOther(
      const std::vector<Ref<CategoryDuration>>& list) const;

  bool showOther_ = false;
  std::optional<std::string> otherGuid_;
  std::vector<Ref<CategoryDuration>> topLevelDurations_;
  std::vector<Ref<CategoryDuration>> activityTypeDurations_;
};

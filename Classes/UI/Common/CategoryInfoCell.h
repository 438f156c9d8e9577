// The totals row of the type details (and the backup details): total time, number of
// activities and, when showIntervals is set, the number of intervals. Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/Label.h"

class CategoryInfoCell : public AbstractGroupedCell {
 public:
  explicit CategoryInfoCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "CategoryInfoCell"; }

  bool showIntervals = false;
  Ref<ui::Label> lblTotalTime, lblLogs, lblIntervals;

  // Totals over the item and every type below it.
  void setupWithCategory(const Ref<LogCategory>& category);
  // From the keys "total" (seconds), "activities" and "intervals".
  void setupWithStatsDictionary(const Value& stats);
  void setup(int64_t total, int64_t activities, int64_t intervals);
};

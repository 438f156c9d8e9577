// The period chooser row shown under the period header while it is open: a segmented control
// with Today, Day, Week, Month and Year. Filling it selects the segment of the shown period's
// kind (never Today). The screen attaches the control's action. Main thread only.
#pragma once
#include <string>

#include "Classes/Model/Interval.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/SegmentedControl.h"

// The chooser's segments.
enum IntervalTypeSegment : int {
  IntervalTypeSegmentToday = 0,
  IntervalTypeSegmentDay = 1,
  IntervalTypeSegmentWeek = 2,
  IntervalTypeSegmentMonth = 3,
  IntervalTypeSegmentYear = 4,
};

class SelectIntervalTypeViewCell : public AbstractGroupedCell {
 public:
  explicit SelectIntervalTypeViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectIntervalTypeViewCell"; }

  void setupWithInterval(const Ref<Interval>& interval);

  Ref<ui::SegmentedControl> intervalTypesControl;
};

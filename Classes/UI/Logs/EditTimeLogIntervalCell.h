// One closed interval in the activity editor: start date and time, a dash, the end (its date only
// when it lies on another day) and the duration. Main thread only.
#pragma once
#include "Classes/Model/TimeInterval.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class EditTimeLogIntervalCell : public AbstractGroupedCell {
 public:
  explicit EditTimeLogIntervalCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "EditTimeLogIntervalCell"; }

  void setupWithInterval(const Ref<TimeInterval>& interval);
  void adjustLabelsFrames();

  Ref<ui::Label> fromDateLabel, fromTimeLabel, dashLabel, toDateLabel, toTimeLabel, durationLabel;
};

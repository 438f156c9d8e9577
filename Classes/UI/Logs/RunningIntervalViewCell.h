// The running part of an activity in the activity editor: its start date and time and a timer
// that counts up on every editor tick ("EditTimerTickNotification") while the row exists.
// Main thread only.
#pragma once
#include <optional>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/Label.h"

class RunningIntervalViewCell : public AbstractGroupedCell {
 public:
  explicit RunningIntervalViewCell(const std::string& reuseIdentifier = "");
  ~RunningIntervalViewCell() override;
  std::string kind() const override { return "RunningIntervalViewCell"; }

  void setupWithDate(const std::optional<Date>& date);
  void updateTimerLabel();

  Ref<ui::Label> fromDateLabel, fromTimeLabel, timerLabel;
  std::optional<Date> startDate;
};

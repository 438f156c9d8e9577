// One recorded interval in a report or a history day: its activity type, its time range (the
// dates shown only where they differ from the listed day), its duration and its comment.
// Main thread only.
#pragma once
#include <optional>

#include "Classes/Model/TimeInterval.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/foundation/DateComponents.h"
#include "platform/uikit/Label.h"

class IntervalStatisticsViewCell : public AbstractGroupedCell {
 public:
  explicit IntervalStatisticsViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "IntervalStatisticsViewCell"; }

  Ref<ui::Label> categoryTitle;
  Ref<ui::Label> intervalTitle;
  Ref<ui::Label> durationLabel;
  Ref<ui::Label> commentLabel;
  bool shouldShortenIntervalTitle = false;
  // The day under which the row is listed; none on the report screen.
  std::optional<DateComponents> cellDay;

  void setShouldShortenIntervalTitle(bool on) { shouldShortenIntervalTitle = on; }
  void setCellDay(std::optional<DateComponents> day) { cellDay = std::move(day); }
  void setupWithTimeInterval(const TimeInterval& interval);
  // The range text for the interval as the row shows it.
  static std::string intervalText(const TimeInterval& interval,
                                  const std::optional<DateComponents>& day, bool shorten);
};

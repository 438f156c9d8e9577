// One activity type of the history list by type: icon, name, the number of activities (and of
// intervals when pauses are enabled) and the total duration of its intervals in the period.
// Main thread only.
#pragma once
#include <string>

#include "Classes/Service/TotalCategoryStatistics.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"

class GroupedLogsViewCell : public AbstractGroupedCell {
 public:
  explicit GroupedLogsViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "GroupedLogsViewCell"; }

  void setupWithCategoryStatistics(const TotalCategoryStatistics& statistics);
  void layoutSubviews() override;

  Ref<PixelPerfectView> imgViewIcon;
  Ref<ui::Label> lblName, lblStatistics, lblDuration;
  Ref<ui::View> durationContainer;
};

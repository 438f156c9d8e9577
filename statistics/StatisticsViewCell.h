// A node of a statistics tree: the names of its activity types, indented and sized by its level,
// its share of the total and its duration. Used by the report and the history screens.
// Main thread only.
#pragma once
#include <cstdint>

#include "Classes/Service/CategoryDuration.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class StatisticsViewCell : public AbstractGroupedCell {
 public:
  explicit StatisticsViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "StatisticsViewCell"; }

  Ref<ui::Label> categoryLabel;
  Ref<ui::Label> durationLabel;
  Ref<ui::Label> percentLabel;

  void setupWithCategoryDuration(const CategoryDuration& node, int64_t totalDuration);
  static double fontSizeForCategoryDuration(const CategoryDuration& node);
  static double heightForCategoryDuration(const CategoryDuration& node);
  // "12.5%" of the node's duration in the total; "0.0%" when the total is 0 or less.
  static std::string percentText(int64_t duration, int64_t total);

  void layoutSubviews() override;
};

// A grouped row that holds a bar chart lying on its side, filling its content area.
// Main thread only.
#pragma once
#include <string>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/charts/HorizontalBarChartView.h"

class BarChartViewCell : public AbstractGroupedCell {
 public:
  explicit BarChartViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "BarChartViewCell"; }

  Ref<charts::HorizontalBarChartView> barChartView;
};

// A grouped row that holds a bar chart filling its content area. Main thread only.
#pragma once
#include <string>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/charts/BarChartView.h"

class BarChartViewCell : public AbstractGroupedCell {
 public:
  explicit BarChartViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "BarChartViewCell"; }

  Ref<charts::BarChartView> barChartView;
};

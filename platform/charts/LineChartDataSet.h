// A line through the entries in x order: straight or smoothed, optionally filled below, with a
// circle at each point. Main thread only.
#pragma once
#include "platform/charts/ChartDataSet.h"

namespace charts {

enum class LineMode { Linear, CubicBezier };

class LineChartDataSet : public ChartDataSet {
 public:
  using ChartDataSet::ChartDataSet;
  DataSetKind kind() const override { return DataSetKind::Line; }

  LineMode mode = LineMode::Linear;
  double cubicIntensity = 0.2;  // how far a smoothed curve's handles reach, 0.05..1
  double lineWidth = 1;
  bool drawFilledEnabled = false;
  ui::Color fillColor = ui::Color::colorWithRed(140 / 255.0, 234 / 255.0, 1);
  double fillAlpha = 85 / 255.0;
  bool drawCirclesEnabled = true;
  std::vector<ui::Color> circleColors{ui::Color::colorWithRed(140 / 255.0, 234 / 255.0, 1)};
  double circleRadius = 8;
  bool drawCircleHoleEnabled = true;
  ui::Color circleHoleColor = ui::Color::whiteColor();
  bool drawIconsEnabled = true;  // entries carry no icons here; kept as the screens set it

  void setCircleColor(const ui::Color& c) { circleColors = {c}; }
  ui::Color circleColorAt(size_t i) const {
    return circleColors.empty() ? ui::Color::blackColor() : circleColors[i % circleColors.size()];
  }
};

}  // namespace charts

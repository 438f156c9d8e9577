// What a chart shows: its data sets, in drawing order, plus the settings the screens apply to all
// of them at once. A combined chart's data (CombinedChartData) is made of two of these.
// Shared as Ref; main thread only.
#pragma once
#include <optional>
#include <vector>

#include "platform/charts/ChartDataSet.h"

namespace charts {

// The extremes of a chart's values.
struct ChartBounds {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class ChartData {
 public:
  ChartData() = default;
  explicit ChartData(std::vector<Ref<ChartDataSet>> dataSets) : dataSets(std::move(dataSets)) {}
  virtual ~ChartData() = default;

  std::vector<Ref<ChartDataSet>> dataSets;
  // Width of a bar in x units (the slots are one unit apart).
  double barWidth = 0.85;

  // The parts drawn one over the other: this data itself, or a combined chart's bar then line data.
  virtual std::vector<const ChartData*> parts() const { return {this}; }

  // Settings applied to every data set of every part.
  void setValueFormatter(const ValueFormatter& formatter);
  void setValueFont(const ui::Font& font);
  void setValueTextColor(const ui::Color& color);
  void setDrawValues(bool draw);
  void setHighlightEnabled(bool enabled);

  size_t entryCount() const;
  // The extremes over every entry of every part; none without entries.
  std::optional<ChartBounds> bounds() const;
  bool hasBars() const;
};

}  // namespace charts

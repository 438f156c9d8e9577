// One axis of a bar, line or combined chart: its look (font, colour, grid lines, label count),
// its formatter, and the values it labels after the chart laid it out (`entries`, `labels`).
// The chart computes the axis on every layout and draw; the axis formatter is called once per
// labelled value. Owned by its chart; main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartFormatters.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace charts {

class ChartAxis {
 public:
  virtual ~ChartAxis() = default;

  bool enabled = true;
  bool drawLabelsEnabled = true;
  bool drawAxisLineEnabled = true;
  bool drawGridLinesEnabled = true;
  ui::Font labelFont = ui::Font::systemFontOfSize(10);
  ui::Color labelTextColor = ui::Color::blackColor();
  ui::Color gridColor = ui::Color::colorWithWhite(0.75);
  ui::Color axisLineColor = ui::Color::grayColor();
  // How many labels to aim for; the step is rounded to a readable number unless forced.
  int labelCount = 6;
  bool forceLabelsEnabled = false;
  // Smallest step between labels; with an index formatter 1 keeps labels on whole slots.
  std::optional<double> granularity;
  std::optional<double> axisMinimum;
  std::optional<double> axisMaximum;
  AxisValueFormatter valueFormatter;  // unset: numbers with the step's fraction digits

  void setLabelCount(int count, bool force) {
    labelCount = count;
    forceLabelsEnabled = force;
  }

  // The range the axis spans after the last layout, and the values it labels.
  double rangeMin = 0, rangeMax = 0;
  std::vector<double> entries;
  std::vector<std::string> labels;

  // Spreads labels over [min, max] and writes them through the formatter.
  void computeAxis(double min, double max);
  // The text of one axis value.
  std::string formattedLabel(double value) const;
  // The widest label's width in the axis font.
  double maxLabelWidth() const;

 private:
  int decimals_ = 0;
};

}  // namespace charts

// A series of entries drawn alike: its label (the legend's text), its colours (one per entry,
// repeating when fewer), how values are written over it and whether taps may highlight it.
// The kind-specific settings live in BarChartDataSet, LineChartDataSet and PieChartDataSet.
// Shared as Ref; main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartEntry.h"
#include "platform/charts/ChartFormatters.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace charts {

enum class DataSetKind { Bar, Line, Pie };

class ChartDataSet {
 public:
  ChartDataSet(std::vector<Ref<ChartEntry>> entries, std::string label)
      : entries(std::move(entries)), label(std::move(label)) {}
  virtual ~ChartDataSet() = default;
  virtual DataSetKind kind() const = 0;

  std::vector<Ref<ChartEntry>> entries;
  std::string label;
  std::vector<ui::Color> colors{ui::Color::colorWithRed(140 / 255.0, 234 / 255.0, 1)};
  bool drawValuesEnabled = true;
  ui::Font valueFont = ui::Font::systemFontOfSize(7);
  ui::Color valueTextColor = ui::Color::blackColor();
  ValueFormatter valueFormatter;  // unset: defaultValueText
  bool highlightEnabled = true;
  ui::Color highlightColor = ui::Color::colorWithRed(1, 187 / 255.0, 115 / 255.0);

  void setColor(const ui::Color& c) { colors = {c}; }
  // The colour of entry i: the colours repeat when there are fewer than entries.
  ui::Color colorAt(size_t i) const;
  // The text written at an entry for `value`.
  std::string valueText(double value, const ChartEntry& entry) const;
  size_t entryCount() const { return entries.size(); }
  // The index of the entry whose x is closest to `x` (the first of equals); none when empty.
  std::optional<size_t> entryIndexClosestToX(double x) const;
};

}  // namespace charts

// A pie chart: the first data set's entries as slices in entry order, clockwise from
// `rotationAngle` (degrees, 0 at three o'clock, 270 at the top), each slice's angle its share of
// the sum of the values. An optional hole with a translucent ring around it, text in the centre,
// the entry labels and values written on the slices (values as percentages of the total when
// asked), and a tapped slice pulled outwards. `slices()` is the computed layout. Main thread only.
#pragma once
#include "platform/charts/ChartView.h"

namespace charts {

class PieChartView : public ChartView {
 public:
  using ChartView::ChartView;
  std::string kind() const override { return "PieChartView"; }

  // One slice as laid out: angles in degrees (start normalised to 0..360).
  struct Slice {
    int entryIndex = 0;
    double startAngle = 0;
    double sweepAngle = 0;
    ui::Color color;
    std::string label;      // the entry's label, when labels are drawn
    std::string valueText;  // the formatted value (a percentage in percent mode)
  };

  double rotationAngle = 270;
  bool rotationEnabled = true;
  bool drawHoleEnabled = true;
  double holeRadiusPercent = 0.5;  // share of the radius
  double transparentCircleRadiusPercent = 0.55;
  ui::Color holeColor = ui::Color::whiteColor();
  ui::Color transparentCircleColor = ui::Color::colorWithWhite(1, 105 / 255.0);
  // Whole wedges under the hole; otherwise the slices are rings around it.
  bool drawSlicesUnderHoleEnabled = false;
  bool drawEntryLabelsEnabled = true;
  ui::Font entryLabelFont = ui::Font::systemFontOfSize(10);
  ui::Color entryLabelColor = ui::Color::whiteColor();
  bool drawCenterTextEnabled = true;
  std::string centerText;
  ui::Font centerTextFont = ui::Font::systemFontOfSize(12);
  ui::Color centerTextColor = ui::Color::blackColor();
  // Values handed to the value formatter are percentages of the total.
  bool usePercentValuesEnabled = false;

  std::vector<Slice> slices();
  ui::Point centerOfPie();
  double radius();
  double holeRadius() { return drawHoleEnabled ? radius() * holeRadiusPercent : 0; }

 protected:
  void prepare() override;
  void drawChart(ui::Canvas& canvas) override;
  void computeLegend() override;
  std::optional<ChartHighlight> hitTest(ui::Point point) override;
  ui::Point pointForHighlight(const ChartHighlight& highlight) override;

 private:
  const ChartDataSet* pieSet() const;
  double selectionShift() const;

  std::vector<Slice> slices_;
  ui::Point center_;
  double radius_ = 0;
};

}  // namespace charts

// The balloon every chart of the application shows on a tap: the text the screen attached to the
// entry, "<day or period>, <duration>", or the duration alone when the entry names no period.
// An entry without attached data leaves the last text as it was; a missing key reads as empty.
// Main thread only.
#pragma once
#include "platform/charts/ChartFormatters.h"
#include "statistics/BalloonMarker.h"

class GoalDetailsMarkerView : public BalloonMarker {
 public:
  GoalDetailsMarkerView(ui::Color color, ui::Font font, ui::Color textColor, ui::EdgeInsets insets,
                        charts::AxisValueFormatter xAxisValueFormatter);

  // The chart's x-axis formatter, kept; neither it nor yFormatter enters the text.
  charts::AxisValueFormatter xAxisValueFormatter;
  std::function<std::string(double)> yFormatter;

  void refreshContent(const Ref<charts::ChartEntry>& entry,
                      const charts::ChartHighlight& highlight) override;
};

/*
 * Turns the dictionary attached to a tapped chart entry into the balloon's label text.
 */
#include "statistics/GoalDetailsMarkerView.h"

#include "platform/foundation/NumberFormatter.h"
#include "Classes/Service/FormatterService.h"

GoalDetailsMarkerView::GoalDetailsMarkerView(ui::Color color, ui::Font font, ui::Color textColor,
                                             ui::EdgeInsets insets,
                                             charts::AxisValueFormatter xAxisValueFormatter)
    : BalloonMarker(color, std::move(font), textColor, insets),
      xAxisValueFormatter(std::move(xAxisValueFormatter)),
      yFormatter([](double v) { return FormatterService::decimalFormatter().stringFromNumber(v); }) {}

void GoalDetailsMarkerView::refreshContent(const Ref<charts::ChartEntry>& entry,
                                           const charts::ChartHighlight&) {
  if (!entry || !entry->data.isDictionary()) return;
  // These keys must match the ones the charts put into their entries. An interval of "May 5" with
  // a duration of "2h" reads "May 5, 2h"; without the interval the separator goes too, leaving
  // "2h".
  const std::string interval = entry->data["interval"].asString();
  const std::string duration = entry->data["duration"].asString();
  setLabel(interval.empty() ? duration : interval + ", " + duration);
}

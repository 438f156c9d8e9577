/*
 * Puts a horizontal bar chart into the grouped cell's content view, sized to its bounds and
 * resized along with it.
 */
#include "statistics/BarChartViewCell.h"

#include "Classes/UI/Common/ViewAutoresizing.h"

BarChartViewCell::BarChartViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  barChartView = std::make_shared<charts::HorizontalBarChartView>(customContentView()->bounds());
  barChartView->autoresizingMask = kAutoresizingFlexibleSize;
  customContentView()->addSubview(barChartView);
}

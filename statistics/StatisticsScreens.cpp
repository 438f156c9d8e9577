/*
 * Fills the factories and row makers of other screens with closures that build this library's
 * screens and cells. Registering builds nothing; a new object is made whenever a closure runs.
 */
#include "statistics/StatisticsScreens.h"

#include <memory>

#include "Classes/UI/Logs/CategoryHistoryController.h"
#include "Classes/UI/Logs/CategoryStatisticsTableView.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "statistics/CategoryStatisticsController.h"
#include "statistics/GoalsController.h"
#include "statistics/IntervalStatisticsViewCell.h"
#include "statistics/SelectReportDataViewController.h"
#include "statistics/StatisticsViewCell.h"
#include "types/CategoryDetailsController.h"

void StatisticsScreens::registerScreens() {
  MoreScreenFactory::registerScreen("GoalsController",
                                    [] { return std::make_shared<GoalsController>(); });
  MoreScreenFactory::registerScreen("SelectReportDataViewController", [] {
    return std::make_shared<SelectReportDataViewController>();
  });
  CategoryDetailsController::barChartScreenFactory() = [](const Ref<LogCategory>& category) {
    auto screen = std::make_shared<CategoryStatisticsController>();
    // The category is set before the caller gets the screen, so whoever opens it need not know its
    // concrete type.
    screen->setCategory(category);
    return screen;
  };
  // A type's whole history lists its intervals with the report's interval row.
  CategoryHistoryController::setRowMaker(
      [](const Ref<TimeInterval>& interval, const DateComponents& day) -> Ref<ui::TableViewCell> {
        auto cell = std::make_shared<IntervalStatisticsViewCell>("HistoryCellId");
        cell->setCellDay(day);
        cell->setShouldShortenIntervalTitle(true);
        // Without an interval the row keeps its day and title setting but is not filled.
        if (interval) cell->setupWithTimeInterval(*interval);
        return cell;
      });
  // The history's pie-chart details list shows its nodes with the report's duration row.
  CategoryStatisticsTableView::setCellMaker(CategoryStatisticsTableView::CellMaker{
      [](const Ref<CategoryDuration>& node, uint64_t total) -> Ref<ui::TableViewCell> {
        auto cell = std::make_shared<StatisticsViewCell>("CellID");
        // The total arrives unsigned, while the cell takes a signed one and shows 0.0% for a total
        // of 0 or less.
        cell->setupWithCategoryDuration(*node, int64_t(total));
        return cell;
      },
      [](const Ref<CategoryDuration>& node) {
        // The height comes from the same level rule as the cell's font, so row and text agree.
        return StatisticsViewCell::heightForCategoryDuration(*node);
      }});
}

#include "statistics/StatisticsScreens.h"

#include <memory>

#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "statistics/CategoryStatisticsController.h"
#include "statistics/GoalsController.h"
#include "statistics/SelectReportDataViewController.h"
#include "types/CategoryDetailsController.h"

void StatisticsScreens::registerScreens() {
  MoreScreenFactory::registerScreen("GoalsController",
                                    [] { return std::make_shared<GoalsController>(); });
  MoreScreenFactory::registerScreen(
      "SelectReportDataViewController",
      [] { return std::make_shared<SelectReportDataViewController>(); });
  CategoryDetailsController::barChartScreenFactory() = [](const Ref<LogCategory>& category) {
    auto screen = std::make_shared<CategoryStatisticsController>();
    screen->setCategory(category);
    return screen;
  };
}

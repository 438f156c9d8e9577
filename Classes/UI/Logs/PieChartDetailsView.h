// The full-screen overlay of the pie chart's details: a picture of the screen taken when the
// overlay is made, shrunk into the background, and a panel sliding up from the bottom with the
// period's duration tree (CategoryStatisticsTableView). A tap on the top 90 points or on "Cancel"
// slides the panel away and removes the overlay. Animations are not played here: each one lands
// in its final state at once. The overlay is owned by the view it is added to. Main thread only.
#pragma once
#include <string>

#include "Classes/Service/LogsStatistics.h"
#include "Classes/UI/Logs/CategoryStatisticsTableView.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/View.h"

class PieChartDetailsView : public ui::View {
 public:
  explicit PieChartDetailsView(ui::Rect frame);
  std::string kind() const override { return "PieChartDetailsView"; }

  Ref<ui::ImageView> backView;
  Ref<ui::View> transparentView;
  Ref<ui::Button> closeArea;  // the invisible button over the top 90 points
  Ref<ui::View> detailsView;
  Ref<ui::View> topSeparator1, topSeparator2;  // older themes only
  Ref<CategoryStatisticsTableView> tableView;
  Ref<ui::Button> cancelButton;

  // Hands the statistics' top-level nodes and total to the list and reloads it.
  void setStatistics(const Ref<LogsStatistics>& statistics);
  void showAnimated();
  void hideAnimated();
  // A picture of the key window's root view, or empty without one.
  static Ref<ui::Image> screenshot();
  static ui::Rect fullViewRect();
};

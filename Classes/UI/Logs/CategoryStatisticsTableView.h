// The list of the pie-chart details: every node of the period's duration tree, depth first,
// collapsed nodes included, one row each with the node's types (indented by level), its share of
// the total and its duration. It is its own data source and delegate; rows do nothing on a tap.
//
// Rows are made by the installed cell maker (the statistics screens supply their duration cell);
// without one a plain grouped row shows the same texts. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Service/CategoryDuration.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TableViewDataSource.h"
#include "platform/uikit/TableViewDelegate.h"

class CategoryStatisticsTableView : public ui::TableView,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  // A filled row for the node and total, and its height.
  struct CellMaker {
    std::function<Ref<ui::TableViewCell>(const Ref<CategoryDuration>& node, uint64_t total)> cell;
    std::function<double(const Ref<CategoryDuration>& node)> height;
  };
  static void setCellMaker(CellMaker maker);

  CategoryStatisticsTableView(ui::Rect frame, ui::TableViewStyle style);
  ~CategoryStatisticsTableView() override;
  std::string kind() const override { return "CategoryStatisticsTableView"; }

  std::vector<Ref<CategoryDuration>> topLevelItems;
  std::vector<Ref<CategoryDuration>> allItems;
  uint64_t totalDuration = 0;

  void setCategoryToDurationStatistics(const std::vector<Ref<CategoryDuration>>& nodes);
  void setTotalDuration(uint64_t total) { totalDuration = total; }

  // The texts of a row: names joined by ", " and "12.5%" of the total.
  static std::string namesForNode(const CategoryDuration& node);
  static std::string shareText(const CategoryDuration& node, uint64_t total);

  // The table's own queries stay visible beside the data-source callbacks of the same names.
  using ui::TableView::cellForRowAtIndexPath;
  using ui::TableView::numberOfRowsInSection;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(allItems.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return std::nullopt;
  }
};
